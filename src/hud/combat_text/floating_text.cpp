/*
 * Builds the parts the floaters share and runs their life from entering the tree to freeing
 * themselves. A derived constructor adds its rows hidden; ready then calls fill to reveal some of
 * them and starts the fade-in and the timer together. The timer's timeout starts the fade-out,
 * whose last step queues the floater for deletion. The fade lives in the alpha of the node's
 * modulate colour.
 */
#include "hud/combat_text/floating_text.hpp"

#include "engine/texture_rect.hpp"
#include "engine/tween.hpp"

namespace game {

std::string signed_text(int n) {
    return n > 0 ? "+" + std::to_string(n) : std::to_string(n);
}

std::string loss_text(int n) {
    return n > 0 ? "-" + std::to_string(n) : std::to_string(n);
}

void FloatingText::InfoRow::show(std::string text) const {
    label->set_text(std::move(text));
    row->show();
}

FloatingText::FloatingText(std::string name) : VBoxContainer(std::move(name)) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    set_alignment(eng::BoxAlignment::END);
    timer_ = add<eng::Timer>("Timer");
    timer_->set_one_shot(true);
    timer_->set_wait_time(SHOWN_SECONDS);
    timer_->timeout.connect([this] { on_timer_timeout(); }, this);
}

FloatingText::InfoRow FloatingText::add_row(std::string name, const char* icon) {
    InfoRow r;
    r.row = add<eng::HBoxContainer>(std::move(name));
    r.row->set_mouse_filter(eng::MouseFilter::IGNORE);
    r.row->set_alignment(eng::BoxAlignment::CENTER);
    auto* picture = r.row->add<eng::TextureRect>("Icon");
    picture->set_texture(icon);
    picture->set_custom_minimum_size(ICON_SIZE);
    picture->set_mouse_filter(eng::MouseFilter::IGNORE);
    r.label = r.row->add<eng::Label>("Label");
    r.label->set_font_size(FONT_SIZE);
    r.label->set_vertical_alignment(eng::VAlign::CENTER);
    r.row->hide();
    return r;
}

eng::Label* FloatingText::add_text_line(std::string name) {
    auto* line = add<eng::Label>(std::move(name));
    line->set_font_size(FONT_SIZE);
    line->set_horizontal_alignment(eng::HAlign::CENTER);
    line->hide();
    return line;
}

void FloatingText::ready() {
    // Called here and not in the constructor, because fill is pure virtual and needs the derived
    // object complete, with its rows and record in place.
    fill();
    set_opacity(0);
    create_tween(this)
        ->tween_method<float>([this](float a) { set_opacity(a); }, 0.0f, 1.0f, FADE_IN_SECONDS)
        .set_snap(FADE_IN_STEP);
    // Runs alongside the fade-in, not after it: of the 0.8 s the first 0.15 s are the fade, which
    // leaves 0.65 s before the fade-out starts.
    timer_->start();
}

void FloatingText::on_timer_timeout() {
    auto fade = create_tween(this);
    fade->tween_method<float>([this](float a) { set_opacity(a); }, 1.0f, 0.0f, FADE_OUT_SECONDS)
        .set_snap(FADE_OUT_STEP);
    // Queued on the same tween as the fade, so it runs after the last opacity step.
    fade->tween_callback([this] { queue_free(); });
}

void FloatingText::set_opacity(float a) {
    eng::Color c = modulate();
    c.a = a;
    set_modulate(c);
}

}  // namespace game
