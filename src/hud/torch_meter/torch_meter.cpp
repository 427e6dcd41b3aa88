/*
 * Draws the torchlight as a row of small pictures beside a tier icon, each fed by its own signal.
 * A torchlight change throws away the whole row and builds it again, while a tier change only
 * switches the icon's animation. The highlight lives in a material on the holder, so it survives
 * these rebuilds.
 */
#include "hud/torch_meter/torch_meter.hpp"

#include "core/game.hpp"
#include "core/signal_bus.hpp"
#include "engine/material.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"

namespace game {

TorchTierIcon::TorchTierIcon(Game& game) : Control("TorchlightTierIcon") {
    set_custom_minimum_size(SIZE);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    sprite_ = add<eng::AnimatedSprite>("AnimatedSprite");
    sprite_->set_position(SIZE * 0.5f);
    sprite_->set_frames(eng::SpriteFrames::load(PICTURE));
    // The signal reports only changes, so the starting tier is read here.
    sprite_->play(animation_for(game.torchlight().current_tier()));
    game.signal_bus().torchlight_tier_changed.connect(
        [this](TorchlightTier tier) { sprite_->play(animation_for(tier)); }, this);
}

const char* TorchTierIcon::animation_for(TorchlightTier tier) {
    switch (tier) {
        case TorchlightTier::HIGH:
            return "high";
        case TorchlightTier::NORMAL:
            return "mid";
        case TorchlightTier::LOW:
            return "low";
        default:
            return "none";
    }
}

TorchMeter::TorchMeter(Game& game) : HBoxContainer("TorchLightMeter") {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    add_theme_constant_override("separation", 8);
    material_ = std::make_shared<eng::Material>();
    material_->set_parameter("enabled", false);
    tier_icon_ = add<TorchTierIcon>(game);
    holder_ = add<eng::HBoxContainer>("TorchMeterHolder");
    holder_->add_theme_constant_override("separation", 0);
    holder_->set_v_size_flags(eng::SIZE_SHRINK_CENTER);
    holder_->set_material(material_);
    holder_->set_mouse_filter(eng::MouseFilter::IGNORE);

    // holder_ must exist by now, since rebuild fills it; this first call shows the light before
    // any signal.
    rebuild(game.torchlight().current_torchlight());
    SignalBus& bus = game.signal_bus();
    bus.torchlight_changed.connect([this](double v) { rebuild(v); }, this);
    bus.main_ui_window_focus.connect([this](GlobalEnums::MainUIwindow w) { on_main_ui_window_focus(w); }, this);
}

void TorchMeter::rebuild(double torchlight) {
    while (holder_->child_count() > 0) holder_->remove_child(holder_->child(0));
    for (int i = 0; i < TOTAL_CROUTONS; ++i) {
        // Each divider goes in just before the segment with its index, so 15 segments precede the
        // left one and 60 precede the right one.
        if (i == DIVIDER_POSITIONS[0] || i == DIVIDER_POSITIONS[1]) {
            auto* divider = holder_->add<eng::TextureRect>(i == DIVIDER_POSITIONS[0] ? "DividerLeft" : "DividerRight");
            divider->set_texture(i == DIVIDER_POSITIONS[0] ? LEFT_DIVIDER_PICTURE : RIGHT_DIVIDER_PICTURE);
            divider->set_custom_minimum_size({DIVIDER_WIDTH, 0});
            divider->set_mouse_filter(eng::MouseFilter::IGNORE);
        }
        auto* segment = holder_->add<eng::TextureRect>("Segment");
        segment->set_texture(SEGMENT_PICTURE);
        segment->set_mouse_filter(eng::MouseFilter::IGNORE);
        // A fraction lights the segment it reaches into: 15.5 lights indices 0 to 15, so 16
        // segments. Zero or less lights none, and 75 or more lights all.
        segment->set_self_modulate(i < torchlight ? LIT : UNLIT);
    }
}

int TorchMeter::lit_segments() const {
    int lit = 0;
    // The name prefix skips the dividers. The exact colour comparison works because rebuild
    // assigns LIT itself.
    for (const auto& child : holder_->children())
        if (child->name().starts_with("Segment") && static_cast<eng::CanvasItem*>(child.get())->self_modulate() == LIT)
            ++lit;
    return lit;
}

void TorchMeter::on_main_ui_window_focus(GlobalEnums::MainUIwindow window) {
    material_->set_parameter("enabled", window != GlobalEnums::MainUIwindow::DUNGEON);
}

}  // namespace game
