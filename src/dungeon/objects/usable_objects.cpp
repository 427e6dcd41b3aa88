/*
 * Carries out what happens when the hero uses a switch, chest, torch, fountain or pile. Each class
 * hands Interactable an unused picture, a used picture and an interaction key, and overrides
 * _interact() with its own effect, which reaches the rest of the game through signals, the wallet,
 * the torchlight or the inventory. A completed use ends in show_used(); the early returns of the
 * chest and the item pile come before it. Fields that steer an object's removal are read in
 * ready(), so they must be set before then.
 */
#include "dungeon/objects/usable_objects.hpp"

#include <cctype>

#include <fmt/format.h>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/enum_names.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"
#include "core/wallet.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/interaction/object_randomizer.hpp"
#include "dungeon/overlay_canvas/overlay_canvas_layer.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"
#include "floor/map_markers.hpp"

namespace game {

namespace {
constexpr std::string_view LOG = "Dungeon";
using Consumable = GlobalEnums::ConsumableItem;

// Puts the log's noun markers around `word` alone: for "Found ", "20 gold" and "." the markers
// enclose 20 gold and the full stop stays outside.
std::string noun(std::string_view prefix, std::string_view word, std::string_view suffix = "") {
    return fmt::format("{}{}{}{}{}", prefix, LOG_NOUN, word, LOG_NOUN_END, suffix);
}
}  // namespace

// ---- switch -----------------------------------------------------------------------------------------

Switch::Switch(Game& game, ThemeManager& theme, bool is_debug_lever)
    : Interactable(game, theme, "Switch", object_picture("switch", 0), object_picture("switch", 1),
                   "interact_pull_switch"),
      is_debug_lever(is_debug_lever) {}

void Switch::ready() {
    Interactable::ready();
    trigger_id = SWITCH_TRIGGER;
    // A debug lever gets the same trigger as the others and differs only in staying out of this
    // group.
    if (!is_debug_lever) add_to_group("switch");
}

void Switch::_interact() {
    // The base fires the trigger; firing it again here would open a second door and pan twice.
    Interactable::_interact();
    game_.audio().play_sfx(SfxSlot::INTERACT_SWITCH);
    show_used();
}

// ---- chest ------------------------------------------------------------------------------------------

Chest::Chest(Game& game, ThemeManager& theme, OpenChestScene& chest_window, bool rare, std::string item_pool,
             std::string rare_item_pool)
    : Interactable(game, theme, "Chest", object_picture("chest", 0), object_picture("chest", 1), "interact_open_chest"),
      rare(rare),
      item_pool(std::move(item_pool)),
      rare_item_pool(std::move(rare_item_pool)),
      chest_window_(chest_window) {
    rare_sprite_ = static_cast<eng::Node2D*>(add_child(object_picture("chest", 2, "RareSprite")));
}

// Makes its own removal draw and hides the used picture itself, because it does not call
// Interactable::ready().
void Chest::ready() {
    object_randomizer()->remove_chance = base_removal_chance;
    object_randomizer()->maybe_remove_object();
    if (!is_debug_chest) add_to_group("chest");
    if (rare) {
        rare_sprite_->show();
        // The rare pool replaces `item_pool`, so the empty test in _interact() looks at the pool
        // that belongs to this kind of chest.
        item_pool = rare_item_pool;
        rarity = GlobalEnums::ItemRarity::RARE;
    } else {
        rare_sprite_->hide();
    }
    used_sprite()->hide();
}

void Chest::_interact() {
    // Tested before anything is emitted or opened: a chest without a pool logs the error and is
    // not shown as used.
    if (item_pool.empty()) {
        eng::log_error(LOG, EMPTY_CHEST);
        return;
    }
    game_.signal_bus().log_event.emit(noun("Opened a ", "chest"));
    game_.audio().play_sfx(SfxSlot::INTERACT_CHEST);
    std::unique_ptr<eng::Node> window = chest_window_.instantiate();
    // On the screen's overlay canvas, over the map window and its panels (under the scene root
    // itself the game layer would cover it); the scene root where no canvas stands.
    eng::Node* host = game_.tree().get_first_node_in_group(std::string(OverlayCanvasLayer::GROUP));
    if (!host) {
        // The climb ends at the scene root, or at the topmost node if no ancestor is a scene root.
        host = this;
        while (host->parent() && !host->is_scene_root()) host = host->parent();
    }
    // `loot` is taken before the move, since `window` is empty once the host owns the node. A
    // scene of any other type is not added and is destroyed with `window` at the end of this
    // method.
    if (auto* loot = dynamic_cast<ChestLootWindow*>(window.get())) {
        host->add_child(std::move(window));
        loot->prepare_open_chest(rarity);
    }
    rare_sprite_->hide();
    show_used();
}

// ---- torch ------------------------------------------------------------------------------------------

namespace {
std::unique_ptr<eng::Node2D> burning_torch() {
    auto flame = std::make_unique<eng::AnimatedSprite>("Sprite");
    flame->set_frames(eng::SpriteFrames::load(std::string(OBJECT_PICTURES) + "torch.png"));
    flame->play("burn");
    return flame;
}
}  // namespace

DungeonTorch::DungeonTorch(Game& game, ThemeManager& theme, const FloorRemovalChances& floor, int id)
    : Interactable(game, theme, "DungeonTorch", burning_torch(), object_picture("torch", 4), "interact_take_torch"),
      id(id),
      floor_(floor) {
    // The mask gets the id that torch_collected sends when this torch is taken, which ties the two
    // together.
    light_mask_ = add<LightMask>(game.signal_bus(), id);
    auto* picture = light_mask_->add<eng::Sprite>("Light");
    picture->set_texture("Dungeons/Maps/light_mask.png");
}

void DungeonTorch::ready() {
    Interactable::ready();
    const RemovalOverrides floor = floor_.removal_overrides();
    // A negative chance means the floor sets none, and the randomizer keeps the one it has; 0 is a
    // real override.
    if (!ignore_floor_override && floor.torch_remove_chance >= 0)
        object_randomizer()->remove_chance = floor.torch_remove_chance;
    object_randomizer()->maybe_remove_object();
}

void DungeonTorch::_interact() {
    game_.torchlight().add_torchlight(game_.c_pan().torchlight_given_by_torch);
    game_.signal_bus().torch_collected.emit(id);
    game_.audio().play_sfx(SfxSlot::INTERACT_TORCH);
    game_.signal_bus().log_event.emit(noun("Restored your ", "torchlight"));
    show_used();
}

// ---- fountain ---------------------------------------------------------------------------------------

HealingFountain::HealingFountain(Game& game, ThemeManager& theme)
    : Interactable(game, theme, "HealingFountain", object_picture("fountain", 0), object_picture("fountain", 1),
                   "interact_drink_fountain") {}

// Without a hero the healing is skipped, but the log line, the sound and the used picture still
// follow.
void HealingFountain::_interact() {
    game_.signal_bus().log_event.emit(noun("Healed at a ", "fountain"));
    if (const auto& hero = game_.game_manager().hero) {
        // The ceiling comes from the modified stats and the current value from the plain ones:
        // with 30 and 12 the fountain heals 18. The amount is worked out once, before
        // dungeon_heal(), so the signal and the heal carry the same number.
        const int amount = hero->modified_stats->max_hp - hero->stats->current_hp;
        game_.signal_bus().health_gain.emit(amount);
        hero->dungeon_heal(amount);
    }
    game_.audio().play_sfx(SfxSlot::INTERACT_HEAL_FOUNTAIN);
    show_used();
}

// ---- piles ------------------------------------------------------------------------------------------

GoldPile::GoldPile(Game& game, ThemeManager& theme, const FloorRemovalChances& floor)
    : Interactable(game, theme, "GoldPile", object_picture("gold_pile", 0), object_picture("gold_pile", 1),
                   "interact_take_gold"),
      floor_(floor) {}

void GoldPile::ready() {
    // The floor's chance replaces the pile's own before the one draw, so it is the one used.
    const RemovalOverrides floor = floor_.removal_overrides();
    if (!ignore_floor_override && floor.gold_pile_remove_chance >= 0)
        base_removal_chance = floor.gold_pile_remove_chance;
    Interactable::ready();
}

void GoldPile::_interact() {
    // Repeated entries act as weights: of the 14 slots 20 and 50 fill five each, 5 fills two, and
    // 1 and 100 one each. The amount is copied out within this statement, while the temporary
    // vector still exists.
    const int amount = *game_.rng().pick(std::vector<int>(GOLD_AMOUNTS.begin(), GOLD_AMOUNTS.end()));
    game_.signal_bus().log_event.emit(noun("Found ", fmt::format("{} gold", amount), "."));
    game_.wallet().add_gold(amount);
    game_.audio().play_sfx(SfxSlot::GAIN_GOLD);
    show_used();
}

RandomPile::RandomPile(Game& game, ThemeManager& theme, GlobalEnums::ConsumableItem consumable)
    : Interactable(game, theme, "RandomPile", object_picture("item_pile", 0), object_picture("item_pile", 1),
                   "interact_take_item"),
      consumable(consumable) {}

// Turns an enum name into words: each underscore becomes a space and sets `start`, so the next
// letter is upper case and the rest are lowered. BASIC_KEY gives "Basic Key".
std::string RandomPile::item_words(GlobalEnums::ConsumableItem kind) {
    std::string out;
    bool start = true;
    for (char c : to_string(kind)) {
        if (c == '_') {
            out += ' ';
            start = true;
            continue;
        }
        // toupper and tolower are undefined for negative values, which a plain char can hold,
        // hence the cast.
        const auto u = static_cast<unsigned char>(c);
        out += static_cast<char>(start ? std::toupper(u) : std::tolower(u));
        start = false;
    }
    return out;
}

void RandomPile::_interact() {
    const auto& hero = game_.game_manager().hero;
    ConsumableInventory* inventory = hero ? hero->consumable_inventory.get() : nullptr;
    // Covers both a missing hero and a hero without an inventory. Returning here leaves the pile
    // without its used picture.
    if (!inventory) {
        eng::log_warn(LOG, fmt::format("{}: hero has no consumable_inventory.", name()));
        return;
    }
    // The signals, the log line and the two tutorial notices depend on the item having gone in.
    if (inventory->try_add_item(consumable)) {
        SignalBus& bus = game_.signal_bus();
        bus.add_consumable.emit();
        bus.log_event.emit(noun("Found ", item_words(consumable), "."));
        if (consumable == Consumable::BASIC_KEY) bus.show_notification.emit("notif_tutorial_key_found");
        if (consumable == Consumable::HEALING_POTION) bus.show_notification.emit("notif_tutorial_potion_found");
    }
    show_used();
}

}  // namespace game
