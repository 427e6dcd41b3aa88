/*
 * Holds the state of the current run, such as hero, boss, screen and battle speed, and drives the
 * steps that begin and end a run. game_over_reset() saves, clears the figures and goes on into
 * new_run(), which resets the hero and picks a boss. Work owned by other services goes through the
 * pending hooks, which are tested before use because they are installed after construction. The
 * level is not stored but worked out from the record's experience.
 */
#include "core/game_manager.hpp"

#include <fmt/format.h>
#include <charconv>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/enemy_roster.hpp"
#include "core/game.hpp"
#include "core/hero_class.hpp"
#include "core/hero_fighter.hpp"
#include "core/resource_cache.hpp"
#include "core/services/analytics_service.hpp"
#include "core/services/font_service.hpp"
#include "core/services/steam_client.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "GameManager";

// Both branches replace an existing value; the last argument of setenv asks for that.
void set_environment(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

}  // namespace

// Makes no hero; that waits for set_hero(). The seed takes a draw from the shared generator, so
// adding or removing draws here shifts what a fixed generator gives afterwards.
GameManager::GameManager(Game& game, std::string steam_app_id_setting)
    : state(GameState::State::EXPLORE, &game.signal_bus()),
      current_dungeon_seed(game.rng().randi_range(1, 9999)),
      current_class(game.resources().get<HeroClass>(KNIGHT_CLASS_PATH)),
      steam_app_id(std::move(steam_app_id_setting)),
      game_(game) {
    enemy = make_enemy(game_.resources(), EnemyKind::GOBLIN);
    // The analytics client is built first, so the session has its id before anything can be sent.
    session_id = game_.analytics().get_uuid();
    start_steam();
    game_.fonts().set_locale("cmn");
    print_english_diagnostic();

    auto& input = game_.tree().input();
    input.set_input_hook([this](eng::InputEvent& ev) {
        if (!input_locked) return false;
        ev.set_handled();
        return true;
    });
    game_.tree().add_updatable(this);
}

// The tree and its input hold this object's address and outlive it, so both registrations must be
// undone here or the next frame or event would call a destroyed object.
GameManager::~GameManager() {
    game_.tree().remove_updatable(this);
    game_.tree().input().set_input_hook(nullptr);
}

void GameManager::start_steam() {
    // Set before init(), so the values are there when the client starts. They carry the setting as
    // text, even when the parse below fails and init() gets 0.
    set_environment("SteamAppID", steam_app_id);
    set_environment("SteamGameID", steam_app_id);
    std::uint32_t app_id = 0;
    const char* first = steam_app_id.data();
    const char* last = first + steam_app_id.size();
    auto [end, error] = std::from_chars(first, last, app_id);
    // from_chars stops at the first character that is not a digit, so \"12x\" parses as 12 without
    // an error; comparing end with last rejects it. The number is then put back to 0, because
    // app_id already holds the 12.
    if (error != std::errc() || end != last) {
        eng::log_warn(LOG,
                      fmt::format("the Steam application id \"{}\" is not a whole number; 0 is used", steam_app_id));
        app_id = 0;
    }
    SteamClient& steam = game_.steam();
    steam.init(app_id);
    if (!steam.is_running()) {
        eng::log_info(LOG, "Error Steam not running!");
        return;
    }
    eng::log_info(LOG, "Steam is running!");
    const std::uint64_t id = steam.steam_id();
    const std::string name = steam.persona_name();
    eng::log_debug(LOG, fmt::format("Steam id {}", id));
    eng::log_info(LOG, "Username: " + name);
}

void GameManager::print_english_diagnostic() {
    // Its own service, so the game's current locale and warnings are left alone.
    eng::TranslationService english(game_.options().res_root / "Translations");
    english.set_locale("en");
    eng::log_info(LOG, "English text for \"new_game\": " + english.tr("new_game"));
}

void GameManager::set_current_screen(Screen screen) {
    // Stored before the signal, so a listener that asks for the current screen gets the new one.
    current_screen_ = screen;
    game_.signal_bus().current_screen_changed.emit(screen);
}

// The order matters: bags first, then the reset, and the signal last, so listeners find a finished
// hero. Another holder of the previous hero's shared pointer keeps that object alive.
void GameManager::set_hero() {
    hero = std::make_shared<HeroFighter>(game_.resources());
    if (pending.give_new_inventories) pending.give_new_inventories(*hero);
    if (pending.hard_reset) pending.hard_reset(*hero);
    game_.signal_bus().hero_set.emit();
}

void GameManager::new_run() {
    // Emitted before anything changes, so listeners still see the previous run id, hero state and
    // boss.
    game_.signal_bus().new_run_initiated.emit();
    run_id = game_.analytics().get_uuid();
    game_.analytics().write_run_start(run_id, session_id, GAME_VERSION);
    if (!hero) {
        eng::log_warn(LOG, "a run started with no hero; the hero reset is skipped");
    } else if (pending.hard_reset) {
        pending.hard_reset(*hero);
    }
    Wallet& wallet = game_.wallet();
    wallet.set_gold(0);
    wallet.set_xp(0);
    wallet.set_sp(0);
    // Comes after the purse is zeroed, so whatever the roll puts there is kept.
    if (pending.roll_origin) pending.roll_origin();
    generate_boss();
}

// Everything after the await uses this object, so it must stay alive until the save has finished.
// Gold and experience are zeroed before new_run(), which zeroes them again, so listeners to its
// first signal already see an empty purse.
eng::Task<void> GameManager::game_over_reset() {
    // The save holds the run that just ended, so it must be on disk before the figures are reset.
    co_await game_.game_progress().save_game();
    auto& progress = game_.game_progress();
    progress.v1_current_floor = 1;
    progress.reset_run_level_stats();
    eng::log_info(LOG, fmt::format("After the run reset: experience {}, level {}", game_.wallet().xp(), get_level()));
    game_.wallet().set_gold(0);
    game_.wallet().set_xp(0);
    new_run();
}

void GameManager::generate_boss() {
    const double r = game_.rng().randf();
    // For an even draw between 0 and 1 the shares are 33, 33 and 34 percent. A draw of exactly
    // 0.33 fails the first test and gives KNIGHT_COMMANDER.
    const EnemyKind kind = r < 0.33 ? EnemyKind::MAGE : r < 0.66 ? EnemyKind::KNIGHT_COMMANDER : EnemyKind::LAST_QUEEN;
    current_boss_instance = make_enemy(game_.resources(), kind);
    game_.signal_bus().new_boss_generated.emit();
}

std::string GameManager::get_current_boss_name() const {
    if (!current_boss_instance || !current_boss_instance->stats) {
        eng::log_info(LOG, "Tried to get a boss name, but there was no instance of it yet in game manager.");
        return "NO BOSS INSTANCE";
    }
    return current_boss_instance->stats->name;
}

// The speed is a pause, so a smaller number is faster: INCREASE at 0.5 gives 0.1 with alerts of
// 0.03. Exact comparison works because the speeds are set from these same literals; any other
// value, or a step past either end, gives no step.
std::optional<GameManager::SpeedStep> GameManager::speed_step(double speed, GlobalEnums::SpeedOptions option) {
    using GlobalEnums::SpeedOptions;
    if (option == SpeedOptions::DECREASE) {
        if (speed == 0.5) return SpeedStep{1.0, 0.3};
        if (speed == 0.1) return SpeedStep{0.5, 0.1};
    } else if (option == SpeedOptions::INCREASE) {
        if (speed == 1.0) return SpeedStep{0.5, 0.1};
        if (speed == 0.5) return SpeedStep{0.1, 0.03};
    }
    return std::nullopt;
}

void GameManager::set_game_speed(GlobalEnums::SpeedOptions speed_option) {
    const auto step = speed_step(turn_speed, speed_option);
    if (!step) return;
    // Both durations are set before the signal, since the effect queue reads the speed when it
    // changes. At either end of the range no signal is sent.
    turn_speed = step->turn_speed;
    proc_alert_duration = step->proc_alert_duration;
    game_.signal_bus().battle_speed_changed.emit();
}

// Labels are relative to a pause of 0.5: 0.5 / 0.1 is 5x. An unlisted speed gets an empty label.
std::string_view GameManager::speed_label(double speed) {
    if (speed == 1.0) return "0.5x";
    if (speed == 0.5) return "1x";
    if (speed == 0.1) return "5x";
    return {};
}

void GameManager::reset_vendor_in_stock() {
    vendor_potion_in_stock = 3;
    vendor_smoke_bomb_in_stock = 2;
    vendor_basic_key_in_stock = 5;
}

namespace {

struct LevelPlace {
    int level;
    std::int64_t earned;  // experience into the current step
    std::int64_t cost;    // the current step's cost
};

// Finds the first step whose running total exceeds xp; past the table, the last cost repeats for
// ever. With steps 100 and 200, xp 100 is level 2 with 0 of 200 earned, and xp 750 is 450 past the
// table: level 3 + 2 = 5, with 50 of 200 earned.
LevelPlace place_for_xp(std::int64_t xp, std::span<const int> steps) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::int64_t before = total;
        total += steps[i];
        if (xp < total) return {static_cast<int>(i) + 1, xp - before, steps[i]};
    }
    const int first_past = static_cast<int>(steps.size()) + 1;
    // An empty table ends up with cost 0 and therefore level 1 with no progress.
    const std::int64_t cost = steps.empty() ? 0 : steps.back();
    if (cost <= 0) return {first_past, 0, 0};  // a table that ends in a free step has no further levels
    const std::int64_t past = xp - total;
    // The purse holds experience up to the 64-bit limit; the level stops at the largest int.
    constexpr std::int64_t HIGHEST = std::numeric_limits<int>::max();
    const std::int64_t further = past / cost;
    // Compared before adding, so the sum cannot overflow even for a huge xp and a cost of 1.
    const std::int64_t level = further >= HIGHEST - first_past ? HIGHEST : first_past + further;
    return {static_cast<int>(level), past % cost, cost};
}

}  // namespace

int GameManager::level_for_xp(std::int64_t xp, std::span<const int> steps) {
    return place_for_xp(xp, steps).level;
}

double GameManager::level_progress_for_xp(std::int64_t xp, std::span<const int> steps) {
    const LevelPlace place = place_for_xp(xp, steps);
    // The cost is 0 where no further level exists; progress is then 0 instead of a division by
    // zero.
    return place.cost > 0 ? static_cast<double>(place.earned) / static_cast<double>(place.cost) : 0.0;
}

int GameManager::get_level() const {
    return level_for_xp(game_.game_progress().v1_xp, xp_req);
}

double GameManager::get_level_progress() const {
    return level_progress_for_xp(game_.game_progress().v1_xp, xp_req);
}

// An unknown locale also leads to \"en\", so the cycle can be entered from anywhere.
std::string GameManager::next_locale(std::string_view locale) {
    if (locale == "en") return "cmn";
    if (locale == "cmn") return "es";
    if (locale == "es") return "hu";
    if (locale == "hu") return "debug";
    return "en";
}

double GameManager::low_torchlight(double torchlight) {
    // Two presses take 80 to 16 and then to 1, since 16 itself is not above 16.
    return torchlight > 16.0 ? 16.0 : 1.0;
}

void GameManager::advance(double /*delta*/, bool /*paused*/) {
    // Developer keys, polled in every build and also while paused or with the input locked.
    const auto& input = game_.tree().input();
    if (input.is_action_just_pressed(debug_low_torchlight_action_)) {
        if (pending.torchlight && pending.set_torchlight) {
            pending.set_torchlight(low_torchlight(pending.torchlight()));
        } else {
            eng::log_warn(LOG, "no torchlight to lower yet");
        }
    }
    if (input.is_action_just_pressed(language_swap_action_)) {
        const std::string locale = next_locale(game_.fonts().get_locale());
        game_.fonts().set_locale(locale);
        eng::log_info(LOG, "language set to " + locale);
    }
}

}  // namespace game
