#include "engine/object.hpp"

#include "engine/task.hpp"

namespace eng {

Object::Object() = default;

Object::~Object() {
    life_.reset();
    cancel_owned_tasks();
}

void Object::adopt_task(TaskCoreBase* core) {
    // Owners run a few tasks at a time, coming and going: one allocation instead of a growing series.
    if (tasks_.capacity() == 0) tasks_.reserve(8);
    core->owner_index = tasks_.size();
    tasks_.push_back(core);
}

void Object::release_task(TaskCoreBase* core) {
    const std::size_t i = core->owner_index;
    if (i >= tasks_.size() || tasks_[i] != core) return;
    if (i + 1 != tasks_.size()) {
        tasks_[i] = tasks_.back();
        tasks_[i]->owner_index = i;
    }
    tasks_.pop_back();
}

void Object::cancel_owned_tasks() {
    while (!tasks_.empty()) {
        // Held while it is cancelled: cancelling destroys the frame that holds its record.
        std::shared_ptr<TaskCoreBase> t = tasks_.back()->shared_from_this();
        t->cancel();
        if (!tasks_.empty() && tasks_.back() == t.get()) {  // cancel() always releases, but stay safe
            tasks_.pop_back();
            t->owner = nullptr;
        }
    }
}

}  // namespace eng
