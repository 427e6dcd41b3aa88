#pragma once
#include <chrono>

namespace eng {

constexpr double PHYSICS_DT = 1.0 / 60.0;

// Where frame time comes from: real time for play, exact 1/60 s steps for tests and tools.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double next_delta() = 0;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double step = PHYSICS_DT) : step_(step) {}
    double next_delta() override { return step_; }

private:
    double step_;
};

class RealClock final : public Clock {
public:
    // Long stalls (a dragged window, a breakpoint) count as at most a quarter second.
    static constexpr double MAX_DELTA = 0.25;
    double next_delta() override {
        auto now = std::chrono::steady_clock::now();
        if (!started_) {
            started_ = true;
            last_ = now;
            return PHYSICS_DT;
        }
        double d = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return d > MAX_DELTA ? MAX_DELTA : d;
    }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace eng
