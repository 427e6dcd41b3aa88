#pragma once
// The stepped animator: interface elements move in a few equal jumps, never smoothly, and every
// window overlay slides in and out through it, with its sound and the input lock; small pop-ups
// slide their `wrapper` panel the same way, without the lock.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/services/animator_service.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "ui/animated_property.hpp"

namespace game {

class Game;
class SignalBus;
class CPan;
class AudioService;

class Animator final : public AnimatorService, public eng::Object {
public:
    // The run holder is reached through `game` only while sliding: it is built after this service.
    explicit Animator(Game& game);

    // Writes every change steps + 1 times, at progress 0, 1/steps, ..., 1, one step time
    // (duration / steps) apart, and completes with the last write. Steps default to
    // CPan.animator_anim_steps. An element freed meanwhile is no longer written; the timers run out.
    eng::Task<void> stepped_animate(eng::CanvasItem* element, std::vector<PropertyChange> changes, double duration,
                                    std::optional<int> steps = std::nullopt);

    eng::Task<void> overlay_woosh(eng::CanvasItem* element) override;
    // A second call for an overlay already sliding out starts nothing: it completes with the first.
    eng::Task<void> overlay_woosh_out(eng::CanvasItem* element) override;

    // Shows `popup` and slides its `wrapper` up into place while it fades in; returns at once.
    void interactive_popup_woosh(eng::CanvasItem* popup, eng::CanvasItem* wrapper) override;
    // Slides the wrapper up and out while it fades, then hides the pop-up with the wrapper back at rest.
    eng::Task<void> interactive_popup_woosh_out(eng::CanvasItem* popup, eng::CanvasItem* wrapper) override;

    // Overlay slides running now; the input stays locked while any runs.
    int running_overlay_slides() const { return running_slides_; }

private:
    // Where a pop-up's wrapper rests (read at its first slide) and which slide moves it now.
    struct PopupRest {
        std::weak_ptr<void> life;
        const eng::CanvasItem* wrapper = nullptr;
        eng::Vec2 rest{};
        std::uint64_t slide = 0;
    };
    // An overlay sliding out, so that a second close joins the first.
    struct Closing {
        std::weak_ptr<void> life;
        const eng::CanvasItem* element = nullptr;
        std::shared_ptr<eng::Signal<>> done;
    };

    int steps() const;
    void lock_input();
    void unlock_input();
    std::shared_ptr<PopupRest> popup_rest(eng::CanvasItem& wrapper);
    eng::Task<void> popup_slide_in(eng::CanvasItem* wrapper, std::shared_ptr<PopupRest> rest, std::uint64_t slide);
    std::shared_ptr<eng::Signal<>> closing_slide(const eng::CanvasItem* element);
    void end_closing(const std::shared_ptr<eng::Signal<>>& done);

    Game& game_;
    SignalBus& bus_;
    const CPan& c_pan_;
    AudioService& audio_;
    int running_slides_ = 0;
    std::vector<std::shared_ptr<PopupRest>> popups_;
    std::vector<Closing> closing_;
};

}  // namespace game
