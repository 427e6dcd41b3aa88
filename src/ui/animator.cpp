#include "ui/animator.hpp"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "core/c_pan.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/canvas_item.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"

namespace game {

namespace {

constexpr std::string_view POSITION = "position";
constexpr std::string_view OPACITY = "modulate:a";

// Not a member, so it belongs to no one: a slide that stops waiting for it (a superseded pop-up
// slide, a freed animator) takes it along. `superseded` ends it before its next write.
eng::Task<void> animate_steps(eng::CanvasItem* element, std::vector<PropertyChange> changes, double duration, int steps,
                              std::function<bool()> superseded) {
    steps = std::max(1, steps);
    const double step_time = duration / steps;
    const std::weak_ptr<void> life = element ? element->life_token() : std::weak_ptr<void>();
    std::vector<std::optional<PropertyValue>> starts;
    for (const PropertyChange& c : changes) {
        starts.push_back(element ? read_property(*element, c.property) : std::nullopt);
        if (element && !starts.back())
            eng::log_error("Animator", fmt::format("'{}' has no property \"{}\"", element->name(), c.property));
    }
    for (int i = 0; i <= steps; ++i) {
        if (superseded && superseded()) co_return;
        if (!life.expired()) {
            const double progress = static_cast<double>(i) / steps;
            for (std::size_t k = 0; k < changes.size(); ++k) {
                if (!starts[k]) continue;
                const PropertyChange& c = changes[k];
                write_property(*element, c.property,
                               i == steps ? c.final_value : interpolate_property(*starts[k], c.final_value, progress));
            }
        }
        if (i < steps) co_await eng::wait(step_time);
    }
}

std::optional<eng::Vec2> position_of(const eng::CanvasItem* element) {
    if (!element) return std::nullopt;
    auto v = read_property(*element, POSITION);
    if (!v) return std::nullopt;
    return std::get<eng::Vec2>(*v);
}

}  // namespace

Animator::Animator(Game& game) : game_(game), bus_(game.signal_bus()), c_pan_(game.c_pan()), audio_(game.audio()) {}

int Animator::steps() const {
    return std::max(1, c_pan_.animator_anim_steps);
}

// A member, so the animator owns it: a caller may drop it, and whatever is still waiting when the
// animator goes is destroyed with it instead of being left behind.
eng::Task<void> Animator::stepped_animate(eng::CanvasItem* element, std::vector<PropertyChange> changes,
                                          double duration, std::optional<int> steps) {
    const int step_count = steps.value_or(this->steps());
    co_await animate_steps(element, std::move(changes), duration, step_count, {});
}

// Overlapping slides share the one lock: it opens when the last of them ends.
void Animator::lock_input() {
    ++running_slides_;
    game_.game_manager().input_locked = true;
}

void Animator::unlock_input() {
    if (running_slides_ > 0) --running_slides_;
    if (running_slides_ == 0) game_.game_manager().input_locked = false;
}

eng::Task<void> Animator::overlay_woosh(eng::CanvasItem* element) {
    lock_input();
    std::vector<PropertyChange> changes{{std::string(OPACITY), 1.0}};
    if (auto home = position_of(element)) {
        write_property(*element, POSITION, *home + eng::Vec2{0, static_cast<float>(c_pan_.overlay_woosh_height)});
        changes.push_back({std::string(POSITION), *home});
    }
    if (element) write_property(*element, OPACITY, 0.0);
    audio_.play_sfx(SfxSlot::OVERLAY_OPEN);
    co_await animate_steps(element, std::move(changes), c_pan_.overlay_woosh_duration, steps(), nullptr);
    unlock_input();
}

std::shared_ptr<eng::Signal<>> Animator::closing_slide(const eng::CanvasItem* element) {
    std::erase_if(closing_, [](const Closing& c) { return c.life.expired(); });
    for (const Closing& c : closing_)
        if (c.element == element) return c.done;
    return nullptr;
}

void Animator::end_closing(const std::shared_ptr<eng::Signal<>>& done) {
    std::erase_if(closing_, [&done](const Closing& c) { return c.done == done || c.life.expired(); });
}

eng::Task<void> Animator::overlay_woosh_out(eng::CanvasItem* element) {
    // Closed twice: the one slide, sound, event and free serve both callers.
    if (auto running = element ? closing_slide(element) : nullptr) {
        co_await *running;
        co_return;
    }
    auto done = std::make_shared<eng::Signal<>>();
    const std::weak_ptr<void> life = element ? element->life_token() : std::weak_ptr<void>();
    if (element) closing_.push_back({life, element, done});

    lock_input();
    std::vector<PropertyChange> changes{{std::string(OPACITY), 0.0}};
    if (auto from = position_of(element))
        changes.push_back(
            {std::string(POSITION), *from - eng::Vec2{0, static_cast<float>(c_pan_.overlay_woosh_height)}});
    audio_.play_sfx(SfxSlot::OVERLAY_CLOSE);
    co_await animate_steps(element, std::move(changes), c_pan_.overlay_woosh_duration, steps(), nullptr);
    unlock_input();
    end_closing(done);
    bus_.woosh_out_finished.emit();
    done->emit();
    // The overlay's own close usually frees it as woosh_out_finished releases it; once is enough.
    if (!life.expired() && !element->is_queued_for_deletion()) element->queue_free();
}

std::shared_ptr<Animator::PopupRest> Animator::popup_rest(eng::CanvasItem& wrapper) {
    std::erase_if(popups_, [](const auto& p) { return p->life.expired(); });
    for (const auto& p : popups_)
        if (p->wrapper == &wrapper) return p;
    auto p = std::make_shared<PopupRest>();
    p->life = wrapper.life_token();
    p->wrapper = &wrapper;
    p->rest = position_of(&wrapper).value_or(eng::Vec2{});
    popups_.push_back(p);
    return p;
}

// Each slide of a pop-up supersedes the one before it: the old slide writes nothing more and skips
// its end, and both measure from the wrapper's rest, so an interrupted slide shifts nothing.
void Animator::interactive_popup_woosh(eng::CanvasItem* popup, eng::CanvasItem* wrapper) {
    if (!popup || !wrapper) return;
    auto rest = popup_rest(*wrapper);
    const std::uint64_t slide = ++rest->slide;
    const float height = static_cast<float>(c_pan_.interactive_popup_woosh_height);
    write_property(*wrapper, POSITION, rest->rest + eng::Vec2{0, height});
    write_property(*wrapper, OPACITY, 0.0);
    audio_.play_sfx(SfxSlot::INTERACT_POPUP_OPEN);
    popup->show();
    static_cast<void>(popup_slide_in(wrapper, rest, slide));
}

// Owned by the animator (a member), so a slide still running when the game ends goes with it.
eng::Task<void> Animator::popup_slide_in(eng::CanvasItem* wrapper, std::shared_ptr<PopupRest> rest,
                                         std::uint64_t slide) {
    // Built apart from the co_await (see interactive_popup_woosh_out).
    std::vector<PropertyChange> changes{{std::string(POSITION), rest->rest}, {std::string(OPACITY), 1.0}};
    std::function<bool()> superseded = [rest, slide] { return rest->slide != slide; };
    co_await animate_steps(wrapper, std::move(changes), c_pan_.interactive_popup_woosh_duration, steps(),
                           std::move(superseded));
}

eng::Task<void> Animator::interactive_popup_woosh_out(eng::CanvasItem* popup, eng::CanvasItem* wrapper) {
    if (!popup || !wrapper) co_return;
    auto rest = popup_rest(*wrapper);
    const std::uint64_t slide = ++rest->slide;
    const std::weak_ptr<void> popup_life = popup->life_token();
    const float height = static_cast<float>(c_pan_.interactive_popup_woosh_height);
    audio_.play_sfx(SfxSlot::INTERACT_POPUP_CLOSE);
    popup->show();  // the slide shows even when the pop-up was hidden
    // The arguments are built apart from the co_await: g++ 12 mishandles braced lists and lambda
    // temporaries inside one (it releases the lambda's captures twice).
    std::vector<PropertyChange> changes{{std::string(POSITION), rest->rest - eng::Vec2{0, height}},
                                        {std::string(OPACITY), 0.0}};
    std::function<bool()> superseded = [rest, slide] { return rest->slide != slide; };
    co_await animate_steps(wrapper, std::move(changes), c_pan_.interactive_popup_woosh_duration, steps(),
                           std::move(superseded));
    if (rest->slide != slide || popup_life.expired()) co_return;
    popup->hide();
    if (!rest->life.expired()) write_property(*wrapper, POSITION, rest->rest);
}

}  // namespace game
