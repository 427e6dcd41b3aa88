/*
 * Builds one animated stat picture and moves it between its full, lost and placeholder looks.
 * rest_on only poses the sprite, so its callers record the matching state_ themselves. The two
 * play methods also emit animation_played, while the set methods change the look silently.
 */
#include "hud/stats/stat_icon.hpp"

#include <map>

#include "engine/sprite.hpp"
#include "engine/tween.hpp"

namespace game {

namespace {

// One sheet a picture, its gain and loss played once.
std::shared_ptr<const eng::SpriteFrames> icon_frames(const std::string& path) {
    // Icons with the same picture share one sheet, kept for the whole run.
    static std::map<std::string, std::shared_ptr<const eng::SpriteFrames>> sheets;
    auto& sheet = sheets[path];
    if (!sheet) {
        // The loaded frames are copied first, so turning off looping does not alter the sheet that
        // load returned.
        auto own = std::make_shared<eng::SpriteFrames>(*eng::SpriteFrames::load(path));
        for (std::string_view name : {StatIcon::GAIN, StatIcon::LOSS}) own->set_loop(std::string(name), false);
        sheet = own;
    }
    return sheet;
}

}  // namespace

// The marker is recognised by address: a copy of MORE with equal fields would not set overflow_.
StatIcon::StatIcon(const StatIconKind& kind) : Control(kind.name), overflow_(&kind == &MORE) {
    set_custom_minimum_size(kind.size);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* holder = add<eng::Control>("StatContainer");
    holder->set_mouse_filter(eng::MouseFilter::IGNORE);
    sprite_ = holder->add<eng::AnimatedSprite>(kind.sprite_name);
    sprite_->set_position(kind.size * 0.5f);
    sprite_->set_frames(icon_frames(kind.picture));
    // A full pip shows the end of its gain.
    rest_on(GAIN, true);
    state_ = State::FULL;
}

void StatIcon::ready() {
    set_modulate({1, 1, 1, 0});
    eng::create_tween(this)->tween_property(static_cast<eng::CanvasItem*>(this), &eng::CanvasItem::modulate,
                                            &eng::CanvasItem::set_modulate, eng::Color{1, 1, 1, 1}, FADE_SECONDS);
}

void StatIcon::rest_on(std::string_view animation, bool last_frame) {
    sprite_->play(std::string(animation));
    sprite_->stop();
    // The huge index asks for the last frame without knowing the animation's length, and relies on
    // set_frame limiting it.
    sprite_->set_frame(last_frame ? 1 << 20 : 0);
}

void StatIcon::play_gain_animation() {
    state_ = State::FULL;
    sprite_->play(std::string(GAIN));
    animation_played.emit(GAIN);
}

void StatIcon::play_loss_animation() {
    state_ = State::LOST;
    sprite_->play(std::string(LOSS));
    animation_played.emit(LOSS);
}

void StatIcon::set_lost_state() {
    state_ = State::LOST;
    rest_on(LOSS, true);
}

void StatIcon::set_placeholder_state() {
    if (overflow_) return;  // the marker has no empty look
    state_ = State::PLACEHOLDER;
    rest_on(PLACEHOLDER, false);
}

void StatIcon::remove() {
    auto tween = eng::create_tween(this);
    tween->tween_property(static_cast<eng::CanvasItem*>(this), &eng::CanvasItem::modulate,
                          &eng::CanvasItem::set_modulate, eng::Color{1, 1, 1, 0}, FADE_SECONDS);
    // Queued on the same tween after the fade, so the node is freed only once it is invisible.
    tween->tween_callback([this] { queue_free(); });
}

}  // namespace game
