#pragma once
// The battle screen (UI/Screens/battle_testing_screen): the one screen every fight is shown on. It
// decides nothing about the fight: its child BattleManager runs it. The screen takes the run's
// fighters for its portraits and enemy panel, starts round 1 after a short delay once the loop's
// opening is over, shows every event of the loop (phase texts, turn markers, strikes and hits,
// floaters) and each fighter's health, armor and stats under its portrait, lets the player step the shared battle speed
// and see the pause, and ends with the victory slide-out or the defeat into the death sequence. An instant battle runs
// the same way hidden: only its presentation is silenced.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/attack.hpp"
#include "core/battle_manager.hpp"
#include "core/global_enums.hpp"
#include "engine/control.hpp"
#include "engine/input.hpp"
#include "engine/math.hpp"
#include "engine/task.hpp"

namespace eng {
class Label;
class NinePatchRect;
class TextureRect;
class VBoxContainer;
class HBoxContainer;
}  // namespace eng

namespace game {

class BattlePortrait;
class Character;
class CombatTextSpawner;
class FramedPanel;
class Game;
class HealthArmorDisplay;
class SpeedButton;
class StatsDisplay;
class StrikePresenter;
class ThemeManager;
enum class TorchlightTier : int;
struct QueuedEffect;

class BattleScreen final : public eng::Control {
public:
    static constexpr std::string_view SCENE = "UI/Screens/battle_testing_screen";

    // ---- layout (canvas pixels; the screen covers the map window) -------------------------------
    static constexpr eng::Vec2 POSITION{480, 24};
    static constexpr eng::Vec2 SIZE{936, 1032};
    static constexpr float FRAME_MARGIN = 12;
    static constexpr const char* FRAME_PICTURE = "UI/Battle/battle_frame.png";
    static constexpr const char* BACKGROUND_PICTURE = "UI/Battle/battle_background.png";
    static constexpr const char* TORCH_ACTIVE_PICTURE = "UI/Battle/torch_icon_active.png";
    static constexpr const char* TORCH_INACTIVE_PICTURE = "UI/Battle/torch_icon_inactive.png";
    static constexpr const char* DARKNESS_PICTURE = "UI/Battle/darkness_panel.png";
    static constexpr float DARKNESS_MARGIN = 8;
    static constexpr eng::Rect2 PHASE_RECT{{0, 60}, {936, 72}};
    static constexpr int PHASE_FONT_SIZE = 48;
    static constexpr eng::Rect2 HERO_PORTRAIT_RECT{{60, 300}, {384, 240}};
    static constexpr eng::Rect2 ENEMY_PORTRAIT_RECT{{492, 300}, {384, 240}};
    // Under each portrait its fighter's health and armor, and under them its attack and speed.
    static constexpr eng::Rect2 HERO_HEALTH_RECT{{24, 548}, {440, 112}};
    static constexpr eng::Rect2 HERO_STATS_RECT{{24, 664}, {440, 84}};
    static constexpr eng::Rect2 ENEMY_HEALTH_RECT{{472, 548}, {440, 112}};
    static constexpr eng::Rect2 ENEMY_STATS_RECT{{472, 664}, {440, 84}};
    static constexpr eng::Rect2 HERO_FLOATER_RECT{{60, 168}, {384, 132}};
    static constexpr eng::Rect2 ENEMY_FLOATER_RECT{{492, 168}, {384, 132}};
    static constexpr eng::Rect2 ENEMY_PANEL_RECT{{452, 756}, {456, 180}};
    static constexpr eng::Rect2 DARKNESS_RECT{{452, 948}, {360, 64}};
    static constexpr float INFO_MIN_HEIGHT = 84;  // three lines of the description
    static constexpr eng::Rect2 SPEED_RECT{{48, 956}, {384, 48}};
    static constexpr int TEXT_FONT_SIZE = 32;
    static constexpr int SMALL_FONT_SIZE = 24;
    static constexpr int PANEL_SEPARATION = 8;

    static constexpr eng::Color CYAN{0, 1, 1, 1};
    static constexpr eng::Color MAGENTA{1, 0, 1, 1};
    static constexpr eng::Color YELLOW{1, 1, 0, 1};

    // ---- texts (translation keys) ----------------------------------------------------------------
    static constexpr std::string_view BATTLE_START_TEXT = "battle_start";
    static constexpr std::string_view ROUND_TEXT = "round_text";
    static constexpr std::string_view PLAYER_TURN_TEXT = "player_turn";
    static constexpr std::string_view ENEMY_TURN_TEXT = "enemy_turn";
    static constexpr std::string_view ENEMY_SLAIN_TEXT = "enemy_slain";
    static constexpr std::string_view PAUSED_TEXT = "paused_text";
    static constexpr std::string_view NOTIF_ARMOR_HP = "notif_armor_hp";
    static constexpr std::string_view NOTIF_RESTING = "notif_resting";

    // The Game and the themes must outlive the screen.
    BattleScreen(Game& game, ThemeManager& theme);
    ~BattleScreen() override;
    const char* type_name() const override { return "BattleScreen"; }

    // ---- what the screen holds -------------------------------------------------------------------
    std::shared_ptr<Character> hero;
    std::shared_ptr<Character> enemy;
    bool setup_complete = false;

    // The battle loop while it lives (it frees itself after a victory); null for a screen that
    // found no fighters.
    BattleManager* battle_manager() const;
    BattlePortrait* hero_portrait() const { return hero_portrait_; }
    BattlePortrait* enemy_portrait() const { return enemy_portrait_; }
    HealthArmorDisplay* hero_health_armor() const { return hero_health_armor_; }
    HealthArmorDisplay* enemy_health_armor() const { return enemy_health_armor_; }
    StatsDisplay* hero_stats() const { return hero_stats_; }
    StatsDisplay* enemy_stats() const { return enemy_stats_; }
    eng::VBoxContainer* hero_floater_box() const { return hero_floater_box_; }
    eng::VBoxContainer* enemy_floater_box() const { return enemy_floater_box_; }
    CombatTextSpawner* combat_texts() const { return combat_texts_; }
    eng::Label* phase_label() const { return phase_label_; }
    eng::Label* speed_setting() const { return speed_setting_; }
    eng::Label* enemy_name_label() const { return enemy_name_label_; }
    eng::Label* enemy_info_label() const { return enemy_info_label_; }
    eng::Label* enemy_ability_name() const { return enemy_ability_name_; }
    FramedPanel* enemy_darkness_container() const { return enemy_darkness_container_; }
    eng::Label* enemy_darkness_buff_label() const { return enemy_darkness_buff_label_; }
    eng::TextureRect* torch_icon_active() const { return torch_icon_active_; }
    eng::TextureRect* torch_icon_inactive() const { return torch_icon_inactive_; }
    eng::NinePatchRect* battle_scene() const { return battle_scene_; }
    const std::array<SpeedButton*, 2>& speed_buttons() const { return speed_buttons_; }
    // Whether the loop runs this battle instantly (known once the screen is in the tree).
    bool instant() const;

protected:
    void enter_tree() override;
    void ready() override;
    void process(double delta) override;

private:
    void build_scene();
    void build_fighter_displays();
    void build_enemy_panel();
    void build_speed_controls();
    void add_battle_manager();
    // No hero or no enemy: the map is handed back and the screen goes.
    void abandon();

    void fill_enemy_panel();
    void fill_darkness_box();
    void colour_darkness_box(TorchlightTier tier);
    void set_speed_label();
    void set_phase(std::string text);
    void connect_global_events();
    eng::Task<> open_battle();

    // The loop's events.
    void _on_battle_manager_battle_started();
    void _on_battle_manager_round_started(int round);
    void _on_battle_manager_hero_turn_start();
    void _on_battle_manager_enemy_turn_start();
    void _on_battle_manager_enemy_hurt(const AttackResult& result);
    void _on_battle_manager_hero_hurt(const AttackResult& result);
    void _on_battle_manager_paused();
    void _on_battle_manager_unpaused();
    void _on_battle_manager_battle_finished();
    // The global events.
    void on_effect_processed(const QueuedEffect& effect);
    void on_ability_dealt_damage(const AttackResult& result);

    // The loop's state; POST_BATTLE once it has gone.
    BattleManager::BattleState battle_state() const;
    // Whether the presentation is silenced.
    bool silent() const { return instant(); }
    eng::Task<> victory();
    void one_time_notices();

    Game& game_;
    ThemeManager& theme_;
    BattleManager* battle_manager_ = nullptr;
    std::weak_ptr<void> battle_manager_life_;
    bool ending_ = false;
    bool instant_ = false;

    eng::NinePatchRect* battle_scene_ = nullptr;
    eng::TextureRect* background_ = nullptr;
    eng::Label* phase_label_ = nullptr;
    BattlePortrait* hero_portrait_ = nullptr;
    BattlePortrait* enemy_portrait_ = nullptr;
    HealthArmorDisplay* hero_health_armor_ = nullptr;
    HealthArmorDisplay* enemy_health_armor_ = nullptr;
    StatsDisplay* hero_stats_ = nullptr;
    StatsDisplay* enemy_stats_ = nullptr;
    eng::VBoxContainer* hero_floater_box_ = nullptr;
    eng::VBoxContainer* enemy_floater_box_ = nullptr;
    CombatTextSpawner* combat_texts_ = nullptr;
    // Plays each blow on the portraits and the floater boxes.
    std::unique_ptr<StrikePresenter> strikes_;
    eng::Label* enemy_name_label_ = nullptr;
    eng::Label* enemy_info_label_ = nullptr;
    eng::Label* enemy_ability_name_ = nullptr;
    FramedPanel* enemy_darkness_container_ = nullptr;
    eng::Label* enemy_darkness_buff_label_ = nullptr;
    eng::TextureRect* torch_icon_active_ = nullptr;
    eng::TextureRect* torch_icon_inactive_ = nullptr;
    eng::Label* speed_setting_ = nullptr;
    std::array<SpeedButton*, 2> speed_buttons_{};

    // Polled every frame.
    eng::ActionRef minus_key_{"minus_key"};
    eng::ActionRef left_{"left"};
    eng::ActionRef equal_key_{"equal_key"};
    eng::ActionRef plus_key_{"plus_key"};
    eng::ActionRef right_{"right"};
};

}  // namespace game
