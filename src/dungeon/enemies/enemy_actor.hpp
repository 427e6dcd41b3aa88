#pragma once
// An enemy on the map. It stands on the world tile grid of the lit floor view, wanders now and then
// while it is on screen, chases the hero on his steps while he is inside its chase range, and turns
// into a battle when its aggro area meets the hero's. Each step jumps the actor onto its new tile at
// once and slides the picture after it in 17-pixel snaps; the tile it left is released in the
// navigation grid, the new one stays reserved until the hero's next step.
//
// Two things are held tighter than a literal reading allows: the actor acts on the hero's steps
// only while the dungeon is shown (so the village hero's steps during a portal trip leave the kept
// floor alone), and a touch begins an encounter only in EXPLORE on the dungeon screen, so a second
// actor touching the hero during the wait, or a touch during a load, starts nothing; such a touch
// is taken up when play returns to EXPLORE with the two areas still meeting.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/enemy_roster.hpp"
#include "engine/math.hpp"
#include "engine/node2d.hpp"
#include "engine/task.hpp"
#include "floor/nav_component.hpp"

namespace eng {
class AnimatedSprite;
class Area2D;
class Label;
class Tween;
}  // namespace eng

namespace game {

class Character;
class Game;
class MasterGridManager;
class NavOccupantsCache;
class ThemeManager;

class EnemyActor final : public eng::Node2D {
public:
    // ---- scene values ------------------------------------------------------------------------------
    static constexpr float TILE_SIZE = 68;
    static constexpr float SLIDE_SNAP = 17;
    static constexpr double ENCOUNTER_WAIT = 0.5;
    static constexpr int WANDER_ODDS = 20;      // one step in 20 wanders
    static constexpr int CHASE_SKIP_ODDS = 14;  // one step in 14 the enemy hesitates
    // The chase range covers seven tiles by seven round the actor, a little inside the outer ring's
    // edges; the aggro area a little less than its own tile, so it meets the hero's only on one tile.
    static constexpr eng::Vec2 CHASE_RANGE_SIZE{7 * TILE_SIZE - 8, 7 * TILE_SIZE - 8};
    static constexpr eng::Vec2 AGGRO_BOX_SIZE{60, 60};
    static constexpr float BOSS_AGGRO_SCALE = 2;
    // The hero's area is on this layer (the hero map actor's AGGRO_LAYER); the on-screen region's
    // area on the next.
    static constexpr std::uint32_t HERO_AGGRO_LAYER = 1u << 2;
    static constexpr std::uint32_t ON_SCREEN_LAYER = 1u << 3;
    static constexpr eng::Vec2 ALERT_REST{-12, -TILE_SIZE};
    static constexpr eng::Vec2 ALERT_SIZE{24, 30};
    static constexpr std::string_view ALERT_TEXT = "!";
    static constexpr std::string_view SILENT_SLIPPERS = "item_silent_slippers_name";
    static constexpr std::string_view MIRROR_KNIGHT_NAME = "enemy_mirror_knight_name";
    static constexpr std::string_view GOBLIN_NAME = "enemy_goblin_name";
    static constexpr std::string_view MIRROR_KNIGHT_TUTORIAL = "Characters/Enemies/EnemyStats/mirror_knight_tutorial";
    static constexpr std::string_view GOBLIN_TUTORIAL = "Characters/Enemies/EnemyStats/goblin_tutorial";
    static constexpr std::string_view IDLE_ANIMATION = "default";
    static constexpr std::string_view MOVE_ANIMATION = "move";

    struct BossLook {
        std::string_view stats_name;
        std::string_view sheet;
    };
    static constexpr BossLook BOSS_LOOKS[3] = {
        {"enemy_knight_commander_name", "UI/Assets/CharacterArt/Spritesheets/knight_commander_spriteframes.png"},
        {"enemy_last_queen_name", "UI/Assets/CharacterArt/Spritesheets/last_queen_sprite_frames.png"},
        {"enemy_mage_name", "UI/Assets/CharacterArt/Spritesheets/mage_sprite_frames.png"},
    };

    // The Game, the grid and the theme must outlive the actor.
    EnemyActor(Game& game, MasterGridManager& grid, ThemeManager& theme);
    ~EnemyActor() override;
    const char* type_name() const override { return "EnemyActor"; }

    // ---- set in the scene --------------------------------------------------------------------------
    std::optional<EnemyKind> character;
    bool is_boss = false;

    // ---- state -------------------------------------------------------------------------------------
    const std::shared_ptr<Character>& enemy_instance() const { return enemy_instance_; }
    bool hero_in_chase_range() const { return hero_in_chase_range_; }
    bool on_screen() const { return on_screen_; }
    bool is_chasing() const { return is_chasing_; }
    bool encounter_begun() const { return encounter_begun_; }

    // ---- nodes -------------------------------------------------------------------------------------
    eng::AnimatedSprite* sprite() const { return sprite_; }
    eng::Area2D* chase_range() const { return chase_range_; }
    eng::Area2D* aggro_box() const { return aggro_box_; }
    eng::Node2D* aggro_alert_popup() const { return alert_popup_; }
    eng::Label* alert_label() const { return alert_label_; }
    NavComponent& nav_component() { return nav_; }
    // The floor's shared gathering of step blockers (it must outlive the actor); null: its own.
    void set_occupants_cache(NavOccupantsCache* cache) { occupants_cache_ = cache; }

    // ---- operations --------------------------------------------------------------------------------
    void random_wander();
    void chase_hero();
    // The free neighbour of the hero's tile nearest to this actor's tile; the hero's tile when none.
    eng::Vec2i find_adjacent_tile_to_hero(eng::Vec2i hero_tile, const NavOccupants& occupants) const;
    void update_boss_map_sprite();

    void _on_aggro_box_area_entered(eng::Area2D* area);
    void _on_chase_range_area_entered(eng::Area2D* area);
    void _on_chase_range_area_exited(eng::Area2D* area);

    std::string debug_properties() const override;

protected:
    void enter_tree() override;
    void ready() override;

private:
    void build_scene();
    void connect_events();
    void make_enemy_instance();
    void show_sheet(std::string_view sheet);
    bool on_dungeon_screen() const;
    bool in_play() const;
    bool hero_silenced() const;

    eng::Task<> wander_step(eng::Vec2i tile);
    eng::Task<> chase_step();
    void step_to(eng::Vec2 destination);
    const NavOccupants& occupants(eng::SceneTree& tree);
    void set_slide_offset(eng::Vec2 offset);

    bool may_begin_encounter() const;
    void retry_touch();
    Character* choose_opponent();
    eng::Task<> encounter();
    eng::Task<> wait_for_card_closed();
    eng::Task<> _try_hide_aggro_popup();

    Game& game_;
    MasterGridManager& grid_;
    ThemeManager& theme_;
    NavComponent nav_;
    NavOccupantsCache* occupants_cache_ = nullptr;
    NavOccupants own_occupants_;

    std::shared_ptr<Character> enemy_instance_;
    bool hero_in_chase_range_ = false;
    bool on_screen_ = false;
    bool is_chasing_ = false;
    bool encounter_begun_ = false;

    eng::AnimatedSprite* sprite_ = nullptr;
    eng::Area2D* chase_range_ = nullptr;
    eng::Area2D* aggro_box_ = nullptr;
    eng::Node2D* alert_popup_ = nullptr;
    eng::Label* alert_label_ = nullptr;
    std::shared_ptr<eng::Tween> slide_;
};

}  // namespace game
