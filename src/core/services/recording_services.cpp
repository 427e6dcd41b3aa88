// The recording stand-ins of the neighbouring services.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/c_pan.hpp"
#include "core/services/analytics_service.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/services/font_service.hpp"
#include "core/services/headless_reward_reveal.hpp"
#include "core/services/run_screens_service.hpp"
#include "core/services/uuid.hpp"
#include "core/services/village_screens_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/canvas_item.hpp"
#include "engine/scene_tree.hpp"

namespace game {

// A slot value outside the name table is logged with an empty argument, because sfx_slot_name()
// returns an empty view for it.
void RecordingAudio::play_sfx(SfxSlot slot) {
    record("play_sfx", std::string(sfx_slot_name(slot)));
}

void RecordingAudio::music_fade_in(std::optional<double> duration) {
    // The test is for presence, not value: a duration of 0 is still logged as an argument.
    record("music_fade_in", duration ? fmt::format("{}", *duration) : std::string());
}

eng::Task<void> RecordingAnimator::overlay_woosh(eng::CanvasItem* element) {
    // The element is read only here, before the wait, so it may be freed while the slide runs.
    record("overlay_woosh", element ? element->name() : std::string());
    co_await eng::wait(c_pan_.overlay_woosh_duration);
}

eng::Task<void> RecordingAnimator::overlay_woosh_out(eng::CanvasItem* element) {
    record("overlay_woosh_out", element ? element->name() : std::string());
    // The element may be freed by someone else during the slide; only a live one is freed here.
    std::weak_ptr<void> life = element ? element->life_token() : std::weak_ptr<void>();
    co_await eng::wait(c_pan_.overlay_woosh_duration);
    // Emitted even when the element was null or has gone, so callers waiting for the slide are
    // released either way. The token is tested after the emit, which also covers a listener that
    // destroys the element.
    bus_.woosh_out_finished.emit();
    if (!life.expired()) element->queue_free();
}

void RecordingAnimator::interactive_popup_woosh(eng::CanvasItem* popup, eng::CanvasItem* wrapper) {
    record("interactive_popup_woosh", wrapper ? wrapper->name() : std::string());
    // Raising the count is what cancels a closing still waiting in interactive_popup_woosh_out().
    ++popup_slides_;
    if (popup) popup->show();
}

eng::Task<void> RecordingAnimator::interactive_popup_woosh_out(eng::CanvasItem* popup, eng::CanvasItem* wrapper) {
    record("interactive_popup_woosh_out", wrapper ? wrapper->name() : std::string());
    // Each closing keeps its own number. If it takes 1 and an opening then raises the count to 2,
    // it wakes to find 1 != 2 and leaves the pop-up shown. The count is shared by all pop-ups, so
    // a slide of another one has the same effect.
    const std::uint64_t slide = ++popup_slides_;
    // The number says nothing about lifetime, so the token separately guards the raw pointer
    // across the wait. A null pop-up gets an empty token, which counts as expired.
    std::weak_ptr<void> life = popup ? popup->life_token() : std::weak_ptr<void>();
    co_await eng::wait(c_pan_.interactive_popup_woosh_duration);
    if (slide == popup_slides_ && !life.expired()) popup->hide();
}

void RecordingFonts::set_locale(std::string_view locale) {
    // The name is not checked against a list, and setting the current locale again is recorded
    // again.
    record("set_locale", std::string(locale));
    locale_ = std::string(locale);
}

void RecordingDungeonScreen::load_main_with_dungeon_map(std::string_view new_scene_path, std::string_view dungeon_map) {
    record("load_main_with_dungeon_map", fmt::format("{}, {}", new_scene_path, dungeon_map));
}

void RecordingDungeonScreen::load_dungeon_map_with_seed(int new_seed, int map_size) {
    // Only the request is logged: nothing is built, and size_override and panning keep their
    // values. A call that leaves both arguments out logs "-1, 7".
    record("load_dungeon_map_with_seed", fmt::format("{}, {}", new_seed, map_size));
}

void RecordingDungeonScreen::load_dungeon_map() {
    record("load_dungeon_map");
}
void RecordingDungeonScreen::clear_current_maps() {
    record("clear_current_maps");
}
void RecordingDungeonScreen::disable_hero_movement() {
    record("disable_hero_movement");
}
void RecordingDungeonScreen::enable_hero_movement() {
    record("enable_hero_movement");
}

std::unique_ptr<eng::CanvasItem> RecordingRunScreens::make_reward_reveal() {
    record("make_reward_reveal");
    // The reveal gets this object as its log, so its later reward_revealed() entry lands in the
    // same list as the call that made it. It keeps references to the game and to this object,
    // while the caller owns the reveal.
    return std::make_unique<HeadlessRewardReveal>(game_, *this);
}

void RecordingRunScreens::reward_revealed(std::string_view goal, std::string_view item) {
    record("reward_revealed", fmt::format("{}, {}", goal, item));
}

void RecordingVillageScreens::open_splash_screen() {
    record("open_splash_screen");
}

namespace {
// Caller records may hold texts that are not valid UTF-8; those bytes show as U+FFFD instead of throwing.
std::string json_text(const Dict& data) {
    // An indent of -1 keeps the text on one line, and false leaves non-ASCII characters unescaped.
    return data.dump(-1, ' ', false, Dict::error_handler_t::replace);
}
}  // namespace

std::string RecordingAnalytics::get_uuid() {
    std::string id = make_uuid_v4();
    // The logged identifier is the one returned, so later entries that carry it can be matched to
    // this call.
    record("get_uuid", id);
    return id;
}

void RecordingAnalytics::write_run_start(std::string_view run_id, std::string_view session_id,
                                         std::string_view game_version) {
    record("write_run_start", fmt::format("{}, {}, {}", run_id, session_id, game_version));
}

void RecordingAnalytics::write_session_start() {
    record("write_session_start");
}

void RecordingAnalytics::write_open_chest(const ChestOfferRecord& item) {
    // The chest and its offer position come first here, whereas write_item_selected() starts with
    // the item's name. The values are joined without labels, so a reader of the log depends on
    // this order.
    record("write_open_chest", fmt::format("{}, {}, {}, {}, {}, {}, {}", item.chest_id, item.chest_rarity,
                                           item.item_position, item.name, item.item_rarity, item.ability, item.level));
}

void RecordingAnalytics::write_item_selected(const ItemSelectedRecord& item) {
    record("write_item_selected",
           fmt::format("{}, {}, {}, {}, {}", item.name, item.level, item.ability, item.chest_id, item.item_position));
}

void RecordingAnalytics::write_vendor_visit() {
    record("write_vendor_visit");
}

void RecordingAnalytics::write_vendor_purchase(std::string_view item_name, int cost) {
    record("write_vendor_purchase", fmt::format("{}, {}", item_name, cost));
}

void RecordingAnalytics::write_portal_use() {
    record("write_portal_use");
}

void RecordingAnalytics::write_villager_rescue(std::string_view reward) {
    record("write_villager_rescue", std::string(reward));
}

void RecordingAnalytics::write_enemy_kill(const Dict& data) {
    // The record is logged whole, unlike the save data in write_death() and write_save(), which is
    // reduced to a field count.
    record("write_enemy_kill", json_text(data));
}

void RecordingAnalytics::write_death(const Dict& fight_data, const Dict& save_data) {
    // The whole save would flood the console at every death; its size says it was handed over.
    record("write_death", fmt::format("{}, save data of {} fields", json_text(fight_data), save_data.size()));
}

void RecordingAnalytics::write_error(std::string_view message, const Dict& info) {
    // Only info goes through json_text(); the message is logged as it came.
    record("write_error", fmt::format("{}, {}", message, json_text(info)));
}

void RecordingAnalytics::write_save(const Dict& data) {
    // size() counts top-level entries only: an object with two keys, one holding a list of ten,
    // gives 2.
    record("write_save", fmt::format("save data of {} fields", data.size()));
}

}  // namespace game
