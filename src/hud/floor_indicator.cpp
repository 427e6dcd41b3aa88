/*
 * Keeps the floor track in step with the game's progress by reading it again on each process call,
 * so nothing has to announce a floor change. The constructor adds the children in the order they
 * appear from left to right, then calls process once so that the track is right from the start.
 * Each pass sets the numbers, then the colours, then which parts are visible.
 */
#include "hud/floor_indicator.hpp"

#include <string>

#include "core/game.hpp"
#include "core/game_progress.hpp"
#include "engine/renderer.hpp"

namespace game {

// The sheet and the frame size must be set before the body runs, since set_colour reads both to
// cut out the first frame.
ToneIcon::ToneIcon(std::string name, std::string sheet, eng::Vec2 frame_size)
    : eng::TextureRect(std::move(name)), sheet_(std::move(sheet)), frame_size_(frame_size) {
    set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
    set_colour(FloorIndicator::CYAN);
}

void ToneIcon::set_colour(eng::Color c) {
    const std::optional<eng::Tone> tone = eng::tone_of(c);
    if (!tone || c == colour_) return;
    colour_ = c;
    // The tone's number is its frame's place in the sheet: with frames 21 wide, tone 2 starts at x
    // 42.
    const float frame = static_cast<float>(static_cast<int>(*tone));
    set_texture(sheet_, eng::Rect2{{frame * frame_size_.x, 0}, frame_size_});
}

FloorIndicator::FloorIndicator(Game& game) : eng::HBoxContainer("FloorIndicator"), progress_(game.game_progress()) {
    set_alignment(eng::BoxAlignment::CENTER);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    add_theme_constant_override("separation", SEPARATION);
    const char* names[] = {"Floor1", "Floor2", "Floor3", "Floor4"};
    const char* dividers[] = {"Divider3", "Divider4", "Divider5"};
    for (int i = 0; i < 4; ++i) {
        // Children are laid out in the order they are added, so a divider goes in just before its
        // label: i 2 fills slot 0 before Floor3, and i 3 fills slot 1 before Floor4.
        if (i >= 2) dividers_[static_cast<std::size_t>(i - 2)] = add_divider(dividers[i - 2]);
        auto* label = add<QLabel>(names[i]);
        label->set_custom_minimum_size(LABEL_SIZE);
        label->set_horizontal_alignment(eng::HAlign::CENTER);
        label->set_vertical_alignment(eng::VAlign::CENTER);
        label->set_mouse_filter(eng::MouseFilter::IGNORE);
        label->add_to_group(FLOOR_LABEL_GROUP);
        labels_[static_cast<std::size_t>(i)] = label;
    }
    dividers_[2] = add_divider(dividers[2]);
    boss_ = add<ToneIcon>("Boss", BOSS_PICTURE, BOSS_FRAME);
    boss_->set_mouse_filter(eng::MouseFilter::IGNORE);
    boss_->set_v_size_flags(eng::SIZE_SHRINK_CENTER);
    process(0);
}

eng::TextureRect* FloorIndicator::add_divider(const char* name) {
    auto* divider = add<eng::TextureRect>(name);
    divider->set_texture(DIVIDER_PICTURE);
    divider->set_custom_minimum_size(DIVIDER_SIZE);
    divider->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
    divider->set_v_size_flags(eng::SIZE_SHRINK_CENTER);
    divider->set_mouse_filter(eng::MouseFilter::IGNORE);
    return divider;
}

void FloorIndicator::process(double /*delta*/) {
    const int floor = static_cast<int>(progress_.v1_current_floor);
    show_floor_numbers(group_base(floor));
    colour_current_floor(floor);
    show_tutorial_part(progress_.tutorial_floor_complete);
}

void FloorIndicator::show_floor_numbers(int base) {
    // Rewrites the labels only when the group changes. A base is a multiple of five plus 1 and so
    // never 0, the starting value of shown_base_, which makes the first call write them.
    if (base == shown_base_) return;
    shown_base_ = base;
    for (int i = 0; i < 4; ++i) labels_[static_cast<std::size_t>(i)]->set_text(std::to_string(base + i));
}

void FloorIndicator::colour_current_floor(int floor) {
    // Everything goes back to its resting colour first, so the floor just left does not stay lit.
    for (QLabel* label : labels_) label->set_color(MAGENTA);
    boss_->set_colour(CYAN);
    // The floor's place in its group: 0 to 3 for the labels, 4 for the boss.
    for (int place = 0; place < FLOORS_PER_GROUP; ++place) {
        // Exactly one of five places in a row can divide evenly. Floor 7 matches place 1, since 7
        // - 1 - 1 is 5, and lights Floor2; floor 10 matches place 4, the boss.
        if ((floor - 1 - place) % FLOORS_PER_GROUP != 0) continue;
        if (place < 4)
            labels_[static_cast<std::size_t>(place)]->set_color(YELLOW);
        else
            boss_->set_colour(YELLOW);
    }
}

void FloorIndicator::show_tutorial_part(bool tutorial_done) {
    labels_[2]->set_visible(tutorial_done);
    labels_[3]->set_visible(tutorial_done);
    boss_->set_visible(tutorial_done);
    for (eng::TextureRect* divider : dividers_) divider->set_visible(tutorial_done);
}

}  // namespace game
