#pragma once
// The village between runs: a small map the hero walks among the houses, the villagers and the
// vendors, with the quest board and the two ways back down. It grows with the population (lit
// houses, walking villagers, three vendors at their thresholds), saves on every arrival, dims while
// play is elsewhere or another window has the player's attention, and shows one note on the board
// per quest there is to take. The main game screen makes it in its village view on each arrival and
// frees it when the dungeon is entered; its bus connections end with it.
#include <memory>
#include <string_view>
#include <vector>

#include "core/game_state.hpp"
#include "core/global_enums.hpp"
#include "engine/math.hpp"
#include "engine/node2d.hpp"
#include "engine/random.hpp"
#include "engine/task.hpp"
#include "floor/master_grid_manager.hpp"

namespace eng {
class Camera2D;
class Material;
class Sprite;
class Tween;
}  // namespace eng

namespace game {

class Game;
class HeroActor;
class MainGameScreen;
class SceneCatalogue;
class ThemeManager;
class VillageActor;
class VillageExit;

class VillageScreen final : public eng::Node2D {
public:
    static constexpr std::string_view DIM_PARAMETER = "selective_dim_progress";
    static constexpr std::string_view LIT_GROUP = "lit";
    static constexpr std::string_view WALKER_GROUP = "walker";
    static constexpr std::string_view QBOARD_GROUP = "qboards";

    // Vendor thresholds (population).
    static constexpr std::int64_t BONFIRE_POPULATION = 3;
    static constexpr std::int64_t ITEM_UPGRADE_POPULATION = 4;
    static constexpr std::int64_t CULTIST_POPULATION = 6;

    // ---- the map: 68-pixel tiles from the view's corner ------------------------------------------
    static constexpr float TILE = 68;
    static constexpr eng::Vec2i MAP_TILES{21, 15};  // drawn; the border ring is not walkable
    static constexpr eng::Vec2i HERO_ARRIVAL{10, 6};
    static constexpr eng::Vec2i EMBARK_TILE{10, 12};

    // All must outlive the village.
    VillageScreen(Game& game, ThemeManager& theme, const SceneCatalogue& scenes);
    ~VillageScreen() override;
    const char* type_name() const override { return "VillageScreen"; }

    // ---- operations ----------------------------------------------------------------------------
    void toggle_dim(GameState::State state);
    void window_focus(GlobalEnums::MainUIwindow window_to_focus);
    void update_pop();
    void set_shop_active(VillageActor* npc, eng::Node2D* shop, bool active);
    void update_board();

    // ---- nodes (null once freed) ---------------------------------------------------------------
    HeroActor* hero() const { return hero_; }
    VillageActor* actor(std::string_view name) const;
    eng::Node2D* building(std::string_view name) const;
    VillageExit* embark_exit() const { return embark_exit_; }
    VillageExit* return_exit() const { return return_exit_; }
    eng::Node2D* intro_overlay() const;
    eng::Node2D* after_intro() const;
    const MasterGridManager& grid() const { return grid_; }
    float dim_progress() const;

    // The centre of a tile of the map, in the village's coordinates.
    static eng::Vec2 tile_centre(eng::Vec2i tile);

protected:
    void ready() override;

private:
    void build_ground();
    void build_buildings();
    void build_actors();
    void build_walkers();
    void build_exits();
    void build_intro_parts();
    // The walkable tiles: the ring inside the border, less the standing buildings.
    void rebuild_grid();
    MainGameScreen* main_screen() const;
    bool floor_kept() const;
    void take_dim_material();
    eng::Task<> arrive();
    void finish_arrival();
    void start_dim(double to, bool tween);

    Game& game_;
    ThemeManager& theme_;
    const SceneCatalogue& scenes_;
    MasterGridManager grid_;
    eng::DefaultRng walker_rng_;
    std::shared_ptr<eng::Material> material_;  // the dimmed picture's
    std::shared_ptr<eng::Tween> dim_tween_;
    HeroActor* hero_ = nullptr;
    eng::Camera2D* camera_ = nullptr;
    VillageExit* embark_exit_ = nullptr;
    VillageExit* return_exit_ = nullptr;
    eng::Node2D* buildings_ = nullptr;
    eng::Node2D* actors_ = nullptr;
};

}  // namespace game
