#pragma once
// What the core asks of the stepped animator: the slides that bring overlays in and out. The
// interface subsystem implements it; until it exists, RecordingAnimator stands in.
#include <cstdint>

#include "core/services/service_call_log.hpp"
#include "engine/object.hpp"
#include "engine/task.hpp"

namespace eng {
class CanvasItem;
}

namespace game {

class SignalBus;
class CPan;

class AnimatorService {
public:
    virtual ~AnimatorService() = default;

    // The opening slide: holds GameManager.input_locked, drops the element by
    // CPan.overlay_woosh_height made transparent, plays the overlay-open sound, and brings it back in
    // stepped moves over CPan.overlay_woosh_duration. Callers may start it without waiting.
    virtual eng::Task<void> overlay_woosh(eng::CanvasItem* element) = 0;
    // The closing slide: slides the element up and fades it out over CPan.overlay_woosh_duration
    // with the input locked, then emits woosh_out_finished and frees the element at the end of the
    // frame. Callers wait for woosh_out_finished.
    virtual eng::Task<void> overlay_woosh_out(eng::CanvasItem* element) = 0;

    // The pop-up slides, which never lock the input. The opening shows `popup` and brings its
    // inner panel `wrapper` up into place while it fades in; it returns at once. The closing slides
    // the wrapper up and out while it fades, then hides the pop-up with the wrapper back at rest.
    // Each slide of a pop-up supersedes the one running: a closing overtaken by an opening hides
    // nothing.
    virtual void interactive_popup_woosh(eng::CanvasItem* popup, eng::CanvasItem* wrapper) = 0;
    virtual eng::Task<void> interactive_popup_woosh_out(eng::CanvasItem* popup, eng::CanvasItem* wrapper) = 0;
};

// Keeps the timing and the events callers wait for, without moving anything: each slide takes
// CPan.overlay_woosh_duration, and the closing one emits woosh_out_finished and frees the element.
// A pop-up is shown at once and hidden CPan.interactive_popup_woosh_duration after its closing
// began, unless a later slide of any pop-up came first.
class RecordingAnimator final : public AnimatorService, public ServiceCallLog, public eng::Object {
public:
    RecordingAnimator(SignalBus& bus, const CPan& c_pan) : ServiceCallLog("Animator"), bus_(bus), c_pan_(c_pan) {}

    eng::Task<void> overlay_woosh(eng::CanvasItem* element) override;
    eng::Task<void> overlay_woosh_out(eng::CanvasItem* element) override;
    void interactive_popup_woosh(eng::CanvasItem* popup, eng::CanvasItem* wrapper) override;
    eng::Task<void> interactive_popup_woosh_out(eng::CanvasItem* popup, eng::CanvasItem* wrapper) override;

private:
    SignalBus& bus_;
    const CPan& c_pan_;
    std::uint64_t popup_slides_ = 0;
};

}  // namespace game
