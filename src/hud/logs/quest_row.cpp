/*
 * Builds a button whose content is an icon, an optional type label and a name, with a completion
 * animation laid over it. Name and type are plain data until ready() turns them into visuals.
 * Completion runs as a coroutine that fades the content, waits for the animation, disables the row
 * and then signals the bus.
 */
#include "hud/logs/quest_row.hpp"

#include <memory>

#include "core/signal_bus.hpp"
#include "engine/containers.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"
#include "engine/tween.hpp"
#include "ui/q_control.hpp"

namespace game {

namespace {

// The sheet is built for the first row and shared by all later ones. It is a copy with looping
// turned off, because play_completion waits for the animation to end.
std::shared_ptr<const eng::SpriteFrames> completion_frames() {
    static std::shared_ptr<const eng::SpriteFrames> sheet = [] {
        auto own = std::make_shared<eng::SpriteFrames>(*eng::SpriteFrames::load(QuestRow::COMPLETED_PICTURE));
        own->set_loop("completed", false);
        return own;
    }();
    return sheet;
}

}  // namespace

QuestRow::QuestRow(SignalBus& bus) : Button("QuestButton"), bus_(bus) {
    set_custom_minimum_size(SIZE);
    auto* content = add<eng::HBoxContainer>("QuestContent");
    content->add_theme_constant_override("separation", 6);
    content->set_mouse_filter(eng::MouseFilter::IGNORE);
    content->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    content_ = content;
    icon_ = content->add<eng::TextureRect>("QuestIcon");
    icon_->set_mouse_filter(eng::MouseFilter::IGNORE);
    icon_->set_v_size_flags(eng::SIZE_SHRINK_CENTER);
    type_control_ = content->add<QControl>("QuestTypeControl");
    type_label_ = type_control_->add<QLabel>("QuestTypeLabel");
    type_control_->set_custom_minimum_size({0, 0});
    type_control_->hide();
    name_label_ = content->add<QLabel>("QuestName");
    name_label_->set_h_size_flags(eng::SIZE_EXPAND_FILL);
    completed_ = add<eng::AnimatedSprite>("completed");
    completed_->set_frames(completion_frames());
    completed_->set_position(SIZE * 0.5f);
    completed_->hide();
}

void QuestRow::set_quest_name(std::string name) {
    quest_name_ = std::move(name);
    // Before the row is in the tree the name is only stored, and ready() writes it to the label.
    if (is_inside_tree()) name_label_->set_text(quest_name_);
}

void QuestRow::ready() {
    name_label_->set_text(quest_name_);
    // The type is read only here, so it must be set before the row becomes ready; a later change
    // alters neither the icon nor the label.
    const bool main = quest_type == "main";
    if (main) {
        type_label_->set_text_key(MAIN_TYPE_TEXT);
        // The constructor gave this control no minimum size, so it takes the label's once the text
        // is known.
        type_control_->set_custom_minimum_size(type_label_->combined_minimum_size());
        type_control_->show();
    }
    icon_->set_texture(main ? MAIN_ICON : NORMAL_ICON);
    icon_->set_self_modulate(main ? CYAN : MAGENTA);
}

void QuestRow::process(double) {
    // Visibility follows the disabled flag on each pass, so a caller that enables or disables the
    // row need not touch the content.
    content_->set_visible(!is_disabled());
}

// Passing false does nothing, so a completion cannot be undone this way. Focus is given up before
// the animation starts.
void QuestRow::set_completed(bool flag) {
    if (!flag) return;
    set_focus_mode(eng::FocusMode::NONE);
    (void)play_completion();
}

// The content fades out within 0.25 seconds while the animation plays, but only the animation's
// end lets the coroutine go on.
eng::Task<> QuestRow::play_completion() {
    eng::create_tween(this)->tween_property(content_, &eng::CanvasItem::modulate, &eng::CanvasItem::set_modulate,
                                            eng::Color{1, 1, 1, 0}, CONTENT_FADE);
    completed_->show();
    completed_->play("completed");
    co_await completed_->animation_finished;
    // The row's own steps come first: the announcement rebuilds the log, which lets this row go.
    set_disabled(true);
    completed_->hide();
    bus_.quest_complete_animation_finished.emit();
}

}  // namespace game
