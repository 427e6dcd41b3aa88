#pragma once
// The event log of the LOG window: a scrolling text of what happened in the run, one entry under a
// small divider per log_event. Emptied by clear_log; never saved.
#include <string>

#include "hud/framed_panel.hpp"

namespace eng {
class RichTextLabel;
class ScrollContainer;
}  // namespace eng

namespace game {

class SignalBus;

class EventLog : public FramedPanel {
public:
    static constexpr const char* PICTURE = "UI/Assets/panel_frame.png";
    static constexpr float MARGIN = 12;
    static constexpr const char* DIVIDER = "[img=96x4]UI/Assets/Icons/TextDivider.png[/img]";
    static constexpr const char* VARIATION = "PanelContainer";
    static constexpr const char* FOCUS_VARIATION = "PanelContainer_WindowFocus";
    static constexpr const char* BAR_VARIATION = "VScrollBar";
    static constexpr const char* BAR_FOCUS_VARIATION = "VScrollBar_Focused";

    // The bus must outlive the log.
    explicit EventLog(SignalBus& bus);
    const char* type_name() const override { return "EventLog"; }

    eng::RichTextLabel* text() const { return text_; }
    eng::ScrollContainer* scroll() const { return scroll_; }

private:
    void on_log_event(const std::string& event);

    eng::ScrollContainer* scroll_ = nullptr;
    eng::RichTextLabel* text_ = nullptr;
};

}  // namespace game
