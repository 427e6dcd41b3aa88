#pragma once
// The common part of the battle screen's floating texts: icon rows, and the stepped fade every
// floater makes. It enters fully clear, steps up to opaque in halves over 0.15 s, stays until its
// timer fires, steps down to clear in quarters over 1 s and frees itself.
#include <string>
#include <string_view>

#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/timer.hpp"

namespace game {

// "+" followed by N when N is above 0, otherwise N itself ("0", "-3").
std::string signed_text(int n);
// "-" followed by N when N is above 0, otherwise N itself: a loss of N.
std::string loss_text(int n);

class FloatingText : public eng::VBoxContainer {
public:
    static constexpr double FADE_IN_SECONDS = 0.15;
    static constexpr double FADE_IN_STEP = 0.5;
    static constexpr double SHOWN_SECONDS = 0.8;  // the timer: from entering to the fade-out
    static constexpr double FADE_OUT_SECONDS = 1.0;
    static constexpr double FADE_OUT_STEP = 0.25;
    static constexpr eng::Vec2 ICON_SIZE{36, 36};
    static constexpr int FONT_SIZE = 32;

    // A row of an icon and its text `Label`, hidden until it is given a text.
    struct InfoRow {
        eng::HBoxContainer* row = nullptr;
        eng::Label* label = nullptr;
        void show(std::string text) const;
        bool shown() const { return row->is_visible(); }
        const std::string& text() const { return label->text(); }
    };

    float opacity() const { return modulate().a; }
    eng::Timer* timer() const { return timer_; }

protected:
    explicit FloatingText(std::string name);
    InfoRow add_row(std::string name, const char* icon);
    eng::Label* add_text_line(std::string name);
    // Shows the rows this floater's record asks for; every row is hidden before.
    virtual void fill() = 0;
    void ready() override;

private:
    void set_opacity(float a);
    void on_timer_timeout();

    eng::Timer* timer_ = nullptr;
};

}  // namespace game
