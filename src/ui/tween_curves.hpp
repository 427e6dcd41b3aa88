#pragma once
// The tuning panel's tween curves as the tween layer has them, for the screens that tween with
// the panel's settings.
#include "core/c_pan.hpp"
#include "engine/tween.hpp"

namespace game {

// The tuning panel's names for the curves, as the tween layer has them; a curve it lacks takes the
// nearest one it has.
inline eng::Transition to_transition(TweenTrans t) {
    switch (t) {
        case TweenTrans::LINEAR:
            return eng::Transition::LINEAR;
        case TweenTrans::SINE:
            return eng::Transition::SINE;
        case TweenTrans::QUAD:
            return eng::Transition::QUAD;
        case TweenTrans::CUBIC:
        case TweenTrans::QUART:
        case TweenTrans::QUINT:
        case TweenTrans::CIRC:
            return eng::Transition::CUBIC;
        case TweenTrans::EXPO:
            return eng::Transition::EXPO;
        case TweenTrans::BACK:
            return eng::Transition::BACK;
        case TweenTrans::ELASTIC:
        case TweenTrans::BOUNCE:
            return eng::Transition::ELASTIC;
    }
    return eng::Transition::LINEAR;
}

inline eng::Easing to_easing(TweenEase e) {
    switch (e) {
        case TweenEase::EASE_IN:
            return eng::Easing::IN;
        case TweenEase::EASE_OUT:
            return eng::Easing::OUT;
        case TweenEase::EASE_IN_OUT:
        case TweenEase::EASE_OUT_IN:
            return eng::Easing::IN_OUT;
    }
    return eng::Easing::IN_OUT;
}

}  // namespace game
