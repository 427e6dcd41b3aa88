#include "engine/task.hpp"

#include <vector>

namespace eng {

namespace {
std::vector<std::shared_ptr<TaskCoreBase>>& graveyard() {
    static std::vector<std::shared_ptr<TaskCoreBase>> g;
    return g;
}
}  // namespace

void TaskCoreBase::attach_owner(Object* o) {
    owner = o;
    o->adopt_task(shared_from_this());
}

void TaskCoreBase::resume() {
    if (!alive() || !frame || running) return;
    std::shared_ptr<TaskCoreBase> hold = shared_from_this();
    running = true;
    frame.resume();
}

void TaskCoreBase::finish() {
    done = true;
    running = false;
    if (owner) {
        Object* o = owner;
        owner = nullptr;
        o->release_task(this);
    }
}

void TaskCoreBase::cancel() {
    if (!alive()) return;
    std::shared_ptr<TaskCoreBase> hold = shared_from_this();
    cancelled = true;
    if (owner) {
        Object* o = owner;
        owner = nullptr;
        o->release_task(this);
    }
    if (frame && !running) {
        std::coroutine_handle<> f = frame;
        frame = nullptr;
        f.destroy();
    } else if (frame) {
        graveyard().push_back(hold);  // cannot destroy a frame that is executing
    }
    if (auto a = awaiter.lock()) {
        awaiter.reset();
        a->cancel();
    }
}

void reap_cancelled_tasks() {
    auto& g = graveyard();
    if (g.empty()) return;
    std::vector<std::shared_ptr<TaskCoreBase>> keep;
    auto list = std::move(g);
    g.clear();
    for (auto& t : list) {
        if (!t->frame) continue;
        if (t->running) {
            keep.push_back(t);
            continue;
        }
        std::coroutine_handle<> f = t->frame;
        t->frame = nullptr;
        f.destroy();
    }
    for (auto& t : keep) g.push_back(std::move(t));
}

}  // namespace eng
