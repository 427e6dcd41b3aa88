#pragma once
// The small animated stat pictures: the heart and shield pips of the health and armor rows, the
// overflow marker that ends a full row, and the attack and speed icons of the battle stats. Each
// plays "Gain" or "Loss" once, rests on the last frame of "Loss" (lost) or the first of
// "Placeholder" (an empty place), fades in when made and fades out when removed.
#include <memory>
#include <string>
#include <string_view>

#include "engine/control.hpp"
#include "engine/signal.hpp"

namespace eng {
class AnimatedSprite;
}

namespace game {

struct StatIconKind {
    const char* name;
    const char* sprite_name;
    const char* picture;
    eng::Vec2 size;
};

class StatIcon : public eng::Control {
public:
    static constexpr StatIconKind HEART{"stat-heart", "StatHeartSprite", "UI/Stats/stat_heart.png", {14, 14}};
    static constexpr StatIconKind SHIELD{"stat-shield", "StatShieldSprite", "UI/Stats/stat_shield.png", {14, 14}};
    static constexpr StatIconKind MORE{"stat_more", "StatMoreSprite", "UI/Stats/stat_more.png", {14, 14}};
    static constexpr StatIconKind ATTACK{"stat_attack", "StatAttackSprite", "UI/Stats/stat_attack.png", {28, 28}};
    static constexpr StatIconKind SPEED{"stat_speed", "StatSpeedSprite", "UI/Stats/stat_speed.png", {28, 28}};
    static constexpr double FADE_SECONDS = 0.2;
    static constexpr std::string_view GAIN = "Gain";
    static constexpr std::string_view LOSS = "Loss";
    static constexpr std::string_view PLACEHOLDER = "Placeholder";

    enum class State { FULL, LOST, PLACEHOLDER };

    explicit StatIcon(const StatIconKind& kind);
    const char* type_name() const override { return "StatIcon"; }

    void play_gain_animation();
    void play_loss_animation();
    void set_lost_state();
    void set_placeholder_state();
    // Fades out, then frees itself.
    void remove();

    State state() const { return state_; }
    bool is_overflow_marker() const { return overflow_; }
    eng::AnimatedSprite* sprite() const { return sprite_; }

    // "Gain" or "Loss" as each starts.
    eng::Signal<std::string_view> animation_played;

protected:
    void ready() override;

private:
    void rest_on(std::string_view animation, bool last_frame);

    eng::AnimatedSprite* sprite_ = nullptr;
    State state_ = State::FULL;
    bool overflow_ = false;
};

}  // namespace game
