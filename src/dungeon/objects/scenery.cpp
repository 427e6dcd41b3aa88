/*
 * Builds solid blockers, a crate that breaks, decals and the torch ring. Constructors hang
 * pictures and parts on each node. For the crate, a use arrives as the interact component's
 * `interacted` signal, and BlockerChangeComponent answers by swapping two sprites it does not own
 * and paying through the wallet.
 */
#include "dungeon/objects/scenery.hpp"

#include "core/game.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/interaction/object_randomizer.hpp"
#include "dungeon/objects/object_parts.hpp"
#include "engine/area.hpp"
#include "engine/random.hpp"

namespace game {

BaseBlocker::BaseBlocker(std::string name, std::unique_ptr<eng::Node2D> picture) : eng::Node2D(std::move(name)) {
    if (picture) add_child(std::move(picture));
    body_ = add_blocking_body(*this);
}

BlockerChangeComponent::BlockerChangeComponent(Game& game, eng::CanvasItem* original_sprite,
                                               eng::CanvasItem* new_sprite, InteractComponent* interact_component)
    : eng::Node("BlockerChangeComponent"),
      original_sprite(original_sprite),
      new_sprite(new_sprite),
      interact_component(interact_component),
      game_(game) {
    interact_component->interacted.connect([this] { _on_interacted(); }, this);
}

// With the default weights 40, 40, 15, 5 the running sums are 40, 80, 95, 100: a draw of 40 gives
// 0 gold, 41 gives 1, 81 gives 2 and 96 gives 5. Draws start at 1 so that an index of weight 0 is
// never picked.
int BlockerChangeComponent::gold_for_draw(const std::array<int, 4>& weights, int draw) {
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (sum >= draw) return GOLD_AMOUNTS[i];
    }
    return GOLD_AMOUNTS.back();
}

void BlockerChangeComponent::_on_interacted() {
    // `_cracked` is tested first, so a second use skips the coin draw and must break the blocker.
    // On the first use a 0 breaks it at once and a 1 only cracks it.
    if (!_cracked && game_.rng().randi_range(0, 1) != 0) {
        _cracked = true;
        game_.audio().play_sfx(SfxSlot::HOVER_BUTTON);
        return;
    }
    original_sprite->hide();
    new_sprite->show();
    interact_component->set_used(true);
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    int total = 0;
    for (int w : gold_weights) total += w;
    const int amount = gold_for_draw(gold_weights, game_.rng().randi_range(1, total));
    if (amount > 0) game_.wallet().add_gold(amount);
}

BreakableBlocker::BreakableBlocker(Game& game, ThemeManager& theme)
    : BaseBlocker("BreakableBlocker", object_picture("crate", 0)) {
    // The base constructor has already added the whole crate, so it can be found by name here.
    auto* whole = static_cast<eng::CanvasItem*>(find_child("Sprite", false));
    auto* broken = static_cast<eng::CanvasItem*>(add_child(object_picture("crate", 1, "NewSprite")));
    broken->hide();
    interact_component_ = add<InteractComponent>(game, theme, "interact_break_blocker", InteractComponent::BESIDE_AREA);
    change_ = add<BlockerChangeComponent>(game, whole, broken, interact_component_);
}

BaseDecal::BaseDecal(Game& game, int variant) : eng::Node2D("BaseDecal") {
    add_child(object_picture("decal", variant % VARIANTS));
    object_randomizer_ = add<ObjectRandomizer>(game.rng(), this);
}

void BaseDecal::ready() {
    // Copied here, not in the constructor, so a `base_removal_chance` set before ready() counts in
    // the draw.
    object_randomizer_->remove_chance = base_removal_chance;
    object_randomizer_->maybe_remove_object();
}

TorchRing::TorchRing(Game& game) : eng::Node2D("DecorativeTorchDim"), game_(game) {
    add_child(object_picture("torch_ring", 0));
    // Seen only once the view has said it is not dimmed.
    hide();
}

void TorchRing::ready() {
    game_.signal_bus().toggle_dungeon_dim.connect([this](bool value) { set_visible(value); }, this);
}

}  // namespace game
