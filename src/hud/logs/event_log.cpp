/*
 * Turns log events from the signal bus into text in a scroll view that follows its end, and swaps
 * the theme variations of the panel and its scroll bar as focus comes and goes.
 */
#include "hud/logs/event_log.hpp"

#include "core/signal_bus.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/scroll_container.hpp"

namespace game {

EventLog::EventLog(SignalBus& bus) : FramedPanel("LogPanelContainer", PICTURE, MARGIN) {
    set_material(std::make_shared<eng::Material>());
    set_theme_type_variation(VARIATION);
    scroll_ = set_content<eng::ScrollContainer>("ScrollContainer");
    scroll_->set_follow_end(true);
    text_ = scroll_->add<eng::RichTextLabel>("LogLabel");
    text_->set_h_size_flags(eng::SIZE_EXPAND_FILL);
    text_->set_mouse_filter(eng::MouseFilter::IGNORE);
    set_focus_mode(eng::FocusMode::ALL);
    // The panel itself takes the focus, and both handlers switch panel and bar together so that
    // their looks agree.
    focus_entered.connect(
        [this] {
            set_theme_type_variation(FOCUS_VARIATION);
            scroll_->v_scroll_bar()->set_theme_type_variation(BAR_FOCUS_VARIATION);
        },
        this);
    focus_exited.connect(
        [this] {
            set_theme_type_variation(VARIATION);
            scroll_->v_scroll_bar()->set_theme_type_variation(BAR_VARIATION);
        },
        this);
    bus.log_event.connect([this](const std::string& e) { on_log_event(e); }, this);
    bus.clear_log.connect([this] { text_->set_text(""); }, this);
}

void EventLog::on_log_event(const std::string& event) {
    // The divider precedes the entry, so even the first one has a divider above it: "A" becomes
    // the divider, a line break, "A" and a line break.
    text_->set_text(text_->text() + DIVIDER + "\n" + event + "\n");
}

}  // namespace game
