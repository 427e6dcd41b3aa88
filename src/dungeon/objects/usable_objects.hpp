#pragma once
// The map objects the hero uses by standing on them or beside them: the switch, the chest, the
// wall torch, the healing fountain and the gold and consumable piles. Each uses once, then shows
// its used picture.
#include <array>
#include <string>

#include "core/global_enums.hpp"
#include "dungeon/interaction/interactable.hpp"
#include "dungeon/objects/object_parts.hpp"

namespace game {

class LightMask;

// Opens one closed door of its trigger, through the trigger router.
class Switch final : public Interactable {
public:
    static constexpr const char* SWITCH_TRIGGER = "switch_1";
    Switch(Game& game, ThemeManager& theme, bool is_debug_lever = false);
    const char* type_name() const override { return "Switch"; }
    const bool is_debug_lever;
    void _interact() override;

protected:
    void ready() override;
};

class Chest final : public Interactable {
public:
    static constexpr const char* EMPTY_CHEST = "You stepped on an empty chest! No item pool loaded here.";
    Chest(Game& game, ThemeManager& theme, OpenChestScene& chest_window, bool rare, std::string item_pool,
          std::string rare_item_pool);
    const char* type_name() const override { return "Chest"; }

    const bool rare;
    std::string item_pool;
    std::string rare_item_pool;
    bool is_debug_chest = false;
    GlobalEnums::ItemRarity rarity = GlobalEnums::ItemRarity::COMMON;

    eng::Node2D* rare_sprite() const { return rare_sprite_; }
    // The chest has no hiding; its use is its own.
    void _interact() override;
    void _hide(bool) override {}

protected:
    void ready() override;

private:
    OpenChestScene& chest_window_;
    eng::Node2D* rare_sprite_ = nullptr;
};

class DungeonTorch final : public Interactable {
public:
    // `id` is the torch's position hash, shared with the light mask made here.
    DungeonTorch(Game& game, ThemeManager& theme, const FloorRemovalChances& floor, int id);
    const char* type_name() const override { return "DungeonTorch"; }
    int id;
    bool ignore_floor_override = false;
    LightMask* light_mask() const { return light_mask_; }
    void _interact() override;

protected:
    void ready() override;

private:
    const FloorRemovalChances& floor_;
    LightMask* light_mask_ = nullptr;
};

class HealingFountain final : public Interactable {
public:
    HealingFountain(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "HealingFountain"; }
    void _interact() override;
};

class GoldPile final : public Interactable {
public:
    static constexpr std::array<int, 14> GOLD_AMOUNTS{1, 5, 5, 20, 20, 20, 20, 20, 50, 50, 50, 50, 50, 100};
    GoldPile(Game& game, ThemeManager& theme, const FloorRemovalChances& floor);
    const char* type_name() const override { return "GoldPile"; }
    bool ignore_floor_override = false;
    void _interact() override;

protected:
    void ready() override;

private:
    const FloorRemovalChances& floor_;
};

class RandomPile final : public Interactable {
public:
    RandomPile(Game& game, ThemeManager& theme, GlobalEnums::ConsumableItem consumable);
    const char* type_name() const override { return "RandomPile"; }
    GlobalEnums::ConsumableItem consumable;
    void _interact() override;
    // HEALING_POTION reads "Healing Potion".
    static std::string item_words(GlobalEnums::ConsumableItem kind);
};

}  // namespace game
