/*
 * Opens a one-line command field on the backquote key, and runs what is typed into it against the
 * running game. Key presses pass through two listeners, one ahead of the field and one for what is
 * left over, and both end in _show_hide(). A submitted line goes to _command_sent(), which clears
 * the field and lowers the case, then to _execute(), which splits it and looks the first word up
 * in the command table. Each handler receives all the words, with its own name at index 0 and its
 * arguments from index 1. Missing heroes and unknown names are passed over silently.
 */
#include "devtools/developer_console.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/global_enums.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "devtools/console_words.hpp"
#include "devtools/floor_skip.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/media/audio/audio_mixer.hpp"
#include "engine/scene_tree.hpp"
#include "ui/frame_panel.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Console";
using Kind = GlobalEnums::ConsumableItem;

// Also true for the repeats of a held key; the caller tests echo itself.
bool is_backquote_press(const eng::InputEvent& ev) {
    return ev.kind == eng::InputEventKind::KEY && ev.pressed && ev.key == eng::Key::BACKQUOTE;
}

bool only_blanks(std::string_view text) {
    // True for an empty text as well, since all_of over nothing holds.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// The optional whole-number argument at `index`, or `fallback` when the line stops before it.
int whole_argument(const std::vector<std::string>& words, std::size_t index, int fallback) {
    // An argument that is present but has no digits reads as 0, not as the fallback: "givegold
    // abc" gives 0, and so does "givegold  20" with two blanks, whose word 1 is empty.
    return words.size() > index ? read_whole_number(words[index]) : fallback;
}

}  // namespace

// ---- the console ---------------------------------------------------------------------------------

DeveloperConsole::DeveloperConsole(Game& game, ThemeManager& theme, eng::AudioMixer& mixer, MasterGridManager& grid)
    : eng::CanvasLayer("Console", LAYER), game_(game), theme_(theme), mixer_(mixer), grid_(grid) {
    container_ = add<FramePanel>("ConsoleContainer", FRAME_PICTURE, FRAME_PATCH, FRAME_MARGIN);
    container_->set_unique_name(true);
    // Half of the width left over goes to the left side, which centres a panel of width WIDTH.
    container_->set_position({(eng::Renderer::CANVAS_W - WIDTH) / 2, TOP});
    container_->set_custom_minimum_size({WIDTH, 0});
    input_ = container_->add<eng::LineEdit>("ConsoleInput");
    input_->set_unique_name(true);
    input_->set_font_size(FONT_SIZE);
    // The backquote is not among the accepted characters, so the key that opens the console cannot
    // leave its own mark in the field.
    input_->set_character_filter(is_console_character);
    input_->set_color(eng::Color{1, 1, 1, 1});
}

void DeveloperConsole::ready() {
    theme_.apply_state(*container_, ThemeManager::ACTIVE);
    set_visible(false);
    input_->text_submitted.connect([this](const std::string& text) { _command_sent(text); }, this);
    // Two listeners are needed: the early one closes the console before the focused field can take
    // the key, and the unhandled one opens it and stops leftover key presses.
    tree()->input().add_early_listener([this](eng::InputEvent& ev) { return on_early_input(ev); }, this);
    tree()->input().add_unhandled_listener([this](eng::InputEvent& ev) { return on_unhandled_input(ev); }, this);
}

// Acts only while the console is shown, and only on key presses. With the focus in the field, keys
// other than the backquote are let through for typing; without it they are held back here, so that
// they do not drive the game behind the console.
bool DeveloperConsole::on_early_input(eng::InputEvent& ev) {
    if (!shown() || ev.kind != eng::InputEventKind::KEY || !ev.pressed) return false;
    if (ev.key == eng::Key::BACKQUOTE) {
        // A held key repeats its press. The repeats are swallowed but do not toggle, or the
        // console would flicker open and shut.
        if (!ev.echo) _show_hide();
        return true;
    }
    return !input_->has_focus();
}

bool DeveloperConsole::on_unhandled_input(eng::InputEvent& ev) {
    // In practice this is the opening press: while the console is shown, on_early_input() has
    // already taken the key.
    if (is_backquote_press(ev)) {
        if (!ev.echo) _show_hide();
        return true;
    }
    // Releases, pointers and pads go on.
    return shown() && ev.kind == eng::InputEventKind::KEY && ev.pressed;
}

// The only place that changes visibility after ready(). Visibility and focus are switched before
// the signal goes out, so a listener that asks shown() gets the new answer.
void DeveloperConsole::_show_hide() {
    if (shown()) {
        set_visible(false);
        input_->release_focus();
        game_.signal_bus().console_closed.emit();
    } else {
        set_visible(true);
        input_->grab_focus();
        game_.signal_bus().console_open.emit();
    }
}

void DeveloperConsole::_command_sent(const std::string& text) {
    // Returns before the clear, so a line of blanks stays in the field.
    if (only_blanks(text)) return;
    std::string lowered = text;  // the field's own text, gone with the clear below
    input_->clear();
    // The whole line is lowered, arguments included: "GiveGold 20" works, and a theme name reaches
    // paint() in lower case. The lambda takes unsigned char because std::tolower is undefined for
    // negative values other than EOF.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    _execute(lowered);
}

const std::vector<DeveloperConsole::Command>& DeveloperConsole::commands() {
    // Built once, on the first call. Names must be in lower case and without blanks, because they
    // are compared with the first word of a lowered line. The first match wins, so a repeated name
    // would never be reached.
    static const std::vector<Command> table = {
        {"givegold", &DeveloperConsole::give_gold},
        {"givexp", &DeveloperConsole::give_xp},
        {"ihadafamily", &DeveloperConsole::grow_village},
        {"takemeaway", &DeveloperConsole::warp_to_debug_room},
        {"keyring", &DeveloperConsole::give_keys},
        {"idrinkitup", &DeveloperConsole::give_potions},
        {"praisethesun", &DeveloperConsole::give_torches},
        {"inmypocket", &DeveloperConsole::give_portals},
        {"notdeadyet", &DeveloperConsole::wound_hero},
        {"icancarry", &DeveloperConsole::unlock_slot},
        {"ithinkimcheating", &DeveloperConsole::unlock_items},
        {"giveitem", &DeveloperConsole::give_item},
        {"descend", &DeveloperConsole::descend},
        {"ifeelfine", &DeveloperConsole::heal_hero},
        {"addhp", &DeveloperConsole::add_max_hp},
        {"addarmor", &DeveloperConsole::add_max_armor},
        {"addmaxattack", &DeveloperConsole::add_max_attack},
        {"addspeed", &DeveloperConsole::add_speed},
        {"shakeme", &DeveloperConsole::shake},
        {"paintit", &DeveloperConsole::paint},
        {"setmusic", &DeveloperConsole::set_music},
        {"setsfx", &DeveloperConsole::set_sfx},
    };
    return table;
}

void DeveloperConsole::_execute(std::string_view command) {
    const Words words = split_console_words(command);
    for (const Command& c : commands())
        if (c.name == words.front()) return (this->*c.run)(words);
}

// ---- purse, village and floors -------------------------------------------------------------------

void DeveloperConsole::give_gold(const Words& w) {
    game_.wallet().add_gold(whole_argument(w, 1, DEFAULT_GOLD));
}

void DeveloperConsole::give_xp(const Words& w) {
    game_.wallet().add_xp(whole_argument(w, 1, 1));
}

void DeveloperConsole::grow_village(const Words& w) {
    const int n = whole_argument(w, 1, 1);
    GameProgress& progress = game_.game_progress();
    // The population is saved: a negative gift never takes it below nobody.
    progress.v1_population = std::max<std::int64_t>(0, progress.v1_population + n);
    progress.total_rescues_this_run += n;
    game_.signal_bus().pop_update.emit();
}

void DeveloperConsole::warp_to_debug_room(const Words&) {
    // On any other screen the command does nothing.
    if (game_.game_manager().current_screen() == Screen::DUNGEON) game_.signal_bus().warp_to_debug.emit();
}

void DeveloperConsole::descend(const Words&) {
    // The wipe may be closed without a further test, because this line has already made sure that
    // the dungeon screen is showing.
    if (game_.game_manager().current_screen() == Screen::DUNGEON) skip_floor(*this, game_, grid_, true);
}

void DeveloperConsole::shake(const Words&) {
    game_.signal_bus().shake_screen.emit(8.0, 0.0, 1);
}

void DeveloperConsole::paint(const Words& w) {
    // The name is looked up first, so an unknown theme leaves the active one in place.
    if (w.size() > 1 && ThemeManager::find_theme(w[1])) theme_.set_active_theme(w[1]);
}

// ---- consumables and items -----------------------------------------------------------------------

void DeveloperConsole::give_consumables(const Words& w, int kind) {
    // Shared by the four consumable commands. Hero and inventory are tested once, ahead of the
    // loop that uses them.
    const auto& hero = game_.game_manager().hero;
    if (!hero || !hero->consumable_inventory) return;
    // The kind holds at most GIFT_LIMIT: a larger count could add nothing more, only freeze the game.
    const int times = std::clamp(whole_argument(w, 1, 1), 0, GIFT_LIMIT);
    // "keyring" runs this once, "keyring 500" runs it 99 times and "keyring -3" not at all. The
    // signal is emitted for each attempt, after the item was offered to the inventory.
    for (int i = 0; i < times; ++i) {
        hero->consumable_inventory->try_add_item(static_cast<Kind>(kind));
        game_.signal_bus().add_consumable.emit();
    }
}

void DeveloperConsole::give_keys(const Words& w) {
    give_consumables(w, static_cast<int>(Kind::BASIC_KEY));
}
void DeveloperConsole::give_potions(const Words& w) {
    give_consumables(w, static_cast<int>(Kind::HEALING_POTION));
}
void DeveloperConsole::give_torches(const Words& w) {
    give_consumables(w, static_cast<int>(Kind::EXTRA_TORCH));
}
void DeveloperConsole::give_portals(const Words& w) {
    give_consumables(w, static_cast<int>(Kind::PORTAL));
}

void DeveloperConsole::unlock_slot(const Words&) {
    game_.signal_bus().debug_unlock_slots.emit();
}

void DeveloperConsole::unlock_items(const Words& w) {
    RewardUnlockManager& unlocks = game_.reward_unlocks();
    // Without a count, a single unlock from the common pool. With one, each pass draws from both
    // pools: "ithinkimcheating 3" makes three common and three rare attempts.
    if (w.size() < 2) {
        unlocks.unlock_random_from_pool("common_items");
        return;
    }
    // Each pass unlocks at most two; past the kind limit the repeats are capped like the gifts.
    const int times = std::clamp(read_whole_number(w[1]), 0, GIFT_LIMIT);
    for (int i = 0; i < times; ++i) {
        unlocks.unlock_random_from_pool("common_items");
        unlocks.unlock_random_from_pool("rare_items");
    }
}

void DeveloperConsole::give_item(const Words& w) {
    // The list is fetched anew for each command, so an index printed earlier fits only as long as
    // the unlocked items and their order stay the same.
    const std::vector<std::string> unlocked = game_.reward_unlocks().get_unlocked_items();
    // "giveitem" alone logs the indices that "giveitem <index> <level>" accepts, and works without
    // a hero.
    if (w.size() < 2) {
        for (std::size_t i = 0; i < unlocked.size(); ++i)
            eng::log_info(LOG, fmt::format("Item index: {} --- {}", i, unlocked[i]));
        return;
    }
    const auto& hero = game_.game_manager().hero;
    if (!hero || !hero->inventory) return;
    const std::int64_t count = static_cast<std::int64_t>(unlocked.size());
    std::int64_t index = read_whole_number(w[1]);
    // Negative indices count from the end. With 5 items unlocked, -1 becomes 4 and -5 becomes 0,
    // while -6 becomes -1 and is refused below. The arithmetic is signed and 64 bits wide, so even
    // the lowest int can be added to the count. With nothing unlocked, every index is refused.
    if (index < 0) index += count;
    if (index < 0 || index >= count) return;
    auto item = make_item(game_.resources(), unlocked[static_cast<std::size_t>(index)], 1);
    if (!item) return;
    // The level is applied before the item enters the bag, and is 1 when the line gives none.
    item->set_stats_by_item_level(whole_argument(w, 2, 1));
    hero->inventory->try_add_item(item);
    // Emitted last, so that a bag rebuilt in response can already include the item.
    game_.signal_bus().rebuild_item_bag.emit();
}

// ---- the hero ------------------------------------------------------------------------------------

void DeveloperConsole::wound_hero(const Words&) {
    if (auto& hero = game_.game_manager().hero) hero->set_current_hp(1);
}

void DeveloperConsole::heal_hero(const Words&) {
    const auto& hero = game_.game_manager().hero;
    if (!hero || !hero->stats || !hero->modified_stats) return;
    // The maximum comes from the modified stats, buffs included, and the current value from the
    // base stats: 30 and 12 give 18. It is worked out once, before healing changes the current
    // value, so the signal and the heal carry the same amount.
    const int amount = hero->modified_stats->max_hp - hero->stats->current_hp;
    game_.signal_bus().health_gain.emit(amount);
    hero->dungeon_heal(amount);
}

// Turns one number into a buff on one stat. "addhp 10" applies "Console_Buff_max_hp" with max_hp
// 10; a negative number is passed on as it is. Without a number or a hero nothing is applied. The
// stat must be spelled as one of the four names tested below, since any other would yield a buff
// that changes nothing.
void DeveloperConsole::apply_stat_buff(const Words& w, std::string_view stat) {
    const auto& hero = game_.game_manager().hero;
    if (w.size() < 2 || !hero) return;
    const int n = read_whole_number(w[1]);
    Buff buff;
    // The name carries the stat, so buffs for different stats have different names, while
    // repeating a command reuses the same one.
    buff.buff_stats.name = fmt::format("Console_Buff_{}", stat);
    buff.buff_stats.display_name = "Cheater!";
    if (stat == "max_hp") buff.buff_stats.max_hp = n;
    if (stat == "max_armor") buff.buff_stats.max_armor = n;
    if (stat == "max_attack") buff.buff_stats.max_attack = n;
    if (stat == "speed") buff.buff_stats.speed = n;
    hero->try_apply_buff(buff);
}

void DeveloperConsole::add_max_hp(const Words& w) {
    apply_stat_buff(w, "max_hp");
}
void DeveloperConsole::add_max_armor(const Words& w) {
    apply_stat_buff(w, "max_armor");
}
void DeveloperConsole::add_max_attack(const Words& w) {
    apply_stat_buff(w, "max_attack");
}
void DeveloperConsole::add_speed(const Words& w) {
    apply_stat_buff(w, "speed");
}

// ---- volumes -------------------------------------------------------------------------------------

void DeveloperConsole::set_bus_level(const Words& w, int bus) {
    // A bare "setmusic" or "setsfx" leaves the bus as it is.
    if (w.size() < 2) return;
    // The level is linear from 0 to 1, and anything outside is pulled in. A word that is no number
    // reads as 0, so "setmusic loud" mutes the bus.
    const double level = std::clamp(read_decimal(w[1]), 0.0, 1.0);
    // Silence is a muted bus: 20 log10(0) would hand the mixer minus infinity.
    const bool silent = level <= 0.0;
    mixer_.set_bus_muted(bus, silent);
    // Converts the level to decibels: 1 gives 0 dB and 0.5 about -6 dB. A muted bus keeps its
    // earlier volume setting, and the next level above 0 both unmutes it and replaces that volume.
    if (!silent) mixer_.set_bus_volume_db(bus, static_cast<float>(20.0 * std::log10(level)));
}

void DeveloperConsole::set_music(const Words& w) {
    set_bus_level(w, eng::MUSIC_BUS);
}
void DeveloperConsole::set_sfx(const Words& w) {
    set_bus_level(w, eng::SFX_BUS);
}

}  // namespace game
