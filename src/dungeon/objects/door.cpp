/*
 * Keeps a tile blocked until the door is opened, either by the hero spending a key or by a trigger
 * once the camera has arrived. Both ways end in _use_door(), which changes picture, body and used
 * flag together. That flag, kept in the interact component, is the door's open state, and
 * process() and _use_door() both stop early once it is set.
 */
#include "dungeon/objects/door.hpp"

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/interaction/object_randomizer.hpp"
#include "dungeon/objects/object_parts.hpp"
#include "engine/area.hpp"
#include "engine/console.hpp"
#include "ui/popups/interactive_pop_up_text.hpp"

namespace game {

namespace {
constexpr std::string_view LOG = "Dungeon";
using Consumable = GlobalEnums::ConsumableItem;

ConsumableInventory* hero_consumables(Game& game) {
    const auto& hero = game.game_manager().hero;
    // Null when there is no hero or he has no inventory; both callers test for it.
    return hero ? hero->consumable_inventory.get() : nullptr;
}
}  // namespace

Door::Door(Game& game, ThemeManager& theme, bool is_special_door)
    : eng::Node2D("Door"), is_special_door(is_special_door), game_(game) {
    const char* sheet = is_special_door ? "jail_door" : "door";
    sprite_ = static_cast<eng::Sprite*>(add_child(object_picture(sheet, 0)));
    used_sprite_ = static_cast<eng::Sprite*>(add_child(object_picture(sheet, 1, "UsedSprite")));
    body_ = add_blocking_body(*this);
    interact_component_ = add<InteractComponent>(game, theme, LOCKED_TEXT, InteractComponent::BESIDE_AREA);
    interact_component_->interacted.connect([this] { _use_door(); }, this);
    object_randomizer_ = add<ObjectRandomizer>(game.rng(), this);
}

Door::~Door() = default;

bool Door::is_open() const {
    return interact_component_->used();
}

void Door::ready() {
    // The chance is copied just before the roll, so base_removal_chance must be set before the
    // door becomes ready.
    object_randomizer_->remove_chance = base_removal_chance;
    object_randomizer_->maybe_remove_object();
    add_to_group("door");
    sprite_->show();
    used_sprite_->hide();
}

void Door::process(double) {
    if (is_open()) return;
    const ConsumableInventory* keys = hero_consumables(game_);
    const bool has_key = keys && keys->get_item_count(Consumable::BASIC_KEY) > 0;
    // The prompt is touched on the first pass and then only when having a key changes: going from
    // 0 keys to 1 updates it, going from 1 to 2 does not.
    if (prompt_set_ && has_key == has_key_shown_) return;
    prompt_set_ = true;
    has_key_shown_ = has_key;
    if (InteractivePopUpText* prompt = interact_component_->interact_text()) {
        prompt->set_message(has_key ? KEY_TEXT : LOCKED_TEXT);
        prompt->set_disabled(!has_key);
    }
}

void Door::_use_door(bool force_open) {
    if (is_open()) return;
    ConsumableInventory* keys = hero_consumables(game_);
    if (!keys) {
        eng::log_error(LOG, "Somehow you tried to use a door and Hero has a null ConsumableInventory!");
        return;
    }
    AudioService& audio = game_.audio();
    // A forced opening short-circuits the test, so it takes no key.
    if (force_open || keys->try_remove_item(Consumable::BASIC_KEY)) {
        audio.play_sfx(SfxSlot::OPEN_DOOR);
        remove_from_group("door");
        sprite_->hide();
        used_sprite_->show();
        used_sprite_->set_z_index(USED_SPRITE_DEPTH);
        // The body stays in place but other areas no longer detect it, which clears the way.
        body_->set_monitorable(false);
        interact_component_->set_used(true);
        game_.signal_bus().door_unlocked.emit();
        return;
    }
    audio.play_sfx(SfxSlot::HERO_MOVE_FAIL);
    ++knock_attempts;
    // The test is for equality, so the second failed try warns while the first and the later ones
    // do not.
    if (knock_attempts == WARNING_ATTEMPT) game_.signal_bus().show_notification.emit(KEY_WARNING);
}

void Door::_on_trigger_activated() {
    auto pan = pan_then_open();
    (void)pan;  // owned by the door: a door freed meanwhile never opens
}

eng::Task<> Door::pan_then_open() {
    SignalBus& bus = game_.signal_bus();
    bus.pan_to_poi.emit(global_position());
    co_await bus.pan_to_poi_arrived_to_destination;
    // If the hero used a key during the pan, _use_door() finds the door open and returns at once.
    _use_door(true);
}

}  // namespace game
