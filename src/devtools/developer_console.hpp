#pragma once
// The hidden one-line developer console: the backquote key shows and hides it, and a typed command
// line changes the running game through the global services and the bus (gold, experience,
// consumables, items, buffs, health, the village, floors, the palette, the volumes). It keeps
// nothing but its visibility.
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.hpp"
#include "engine/line_edit.hpp"

namespace eng {
class AudioMixer;
struct InputEvent;
}  // namespace eng

namespace game {

class Game;
class FramePanel;
class MasterGridManager;
class ThemeManager;

class DeveloperConsole final : public eng::CanvasLayer {
public:
    static constexpr std::string_view SCENE = "Utilities/console";
    static constexpr int LAYER = 40;  // above the screens, the wipes and the overlays
    static constexpr float WIDTH = 1200;
    static constexpr float TOP = 24;
    static constexpr int FONT_SIZE = 32;
    static constexpr const char* FRAME_PICTURE = "UI/OverlayMessage/dialog_frame.png";
    static constexpr float FRAME_PATCH = 16;
    static constexpr float FRAME_MARGIN = 16;
    static constexpr int GIFT_LIMIT = 99;  // a consumable kind's limit, and so the most a repeat can add
    static constexpr int DEFAULT_GOLD = 20;

    DeveloperConsole(Game& game, ThemeManager& theme, eng::AudioMixer& mixer, MasterGridManager& grid);
    const char* type_name() const override { return "DeveloperConsole"; }

    void ready() override;

    bool shown() const { return is_visible(); }
    // Hides a shown console (the field loses the focus, console_closed) or shows a hidden one (the
    // field takes the focus, console_open).
    void _show_hide();
    // Runs one command line as typed (lower-cased first by the submit, not here).
    void _execute(std::string_view command);
    eng::LineEdit& input() { return *input_; }

private:
    using Words = std::vector<std::string>;
    struct Command {
        std::string_view name;
        void (DeveloperConsole::*run)(const Words&);
    };
    static const std::vector<Command>& commands();

    // Before the focus: while shown, the backquote key closes the console (the field never types
    // it) and no other key press reaches the menus unless the field has the focus.
    bool on_early_input(eng::InputEvent& ev);
    // After everyone: a backquote press nobody took opens the console; while shown, the key presses
    // the field passed on stop here.
    bool on_unhandled_input(eng::InputEvent& ev);
    void _command_sent(const std::string& text);

    // Commands, by their names.
    void give_gold(const Words& w);
    void give_xp(const Words& w);
    void grow_village(const Words& w);
    void warp_to_debug_room(const Words& w);
    void give_keys(const Words& w);
    void give_potions(const Words& w);
    void give_torches(const Words& w);
    void give_portals(const Words& w);
    void wound_hero(const Words& w);
    void unlock_slot(const Words& w);
    void unlock_items(const Words& w);
    void give_item(const Words& w);
    void descend(const Words& w);
    void heal_hero(const Words& w);
    void add_max_hp(const Words& w);
    void add_max_armor(const Words& w);
    void add_max_attack(const Words& w);
    void add_speed(const Words& w);
    void shake(const Words& w);
    void paint(const Words& w);
    void set_music(const Words& w);
    void set_sfx(const Words& w);

    void give_consumables(const Words& w, int kind);
    void apply_stat_buff(const Words& w, std::string_view stat);
    void set_bus_level(const Words& w, int bus);

    Game& game_;
    ThemeManager& theme_;
    eng::AudioMixer& mixer_;
    MasterGridManager& grid_;
    FramePanel* container_ = nullptr;
    eng::LineEdit* input_ = nullptr;
};

}  // namespace game
