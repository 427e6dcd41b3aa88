#pragma once
// Base of everything that can own signal connections and tasks: when an Object dies,
// the listeners it owns are skipped and its tasks are destroyed without resuming.
#include <memory>
#include <vector>

namespace eng {

struct TaskCoreBase;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Expires when the object is destroyed; signals hold it weakly. Made on the first ask: most objects
    // (abilities, items' fighters) are never watched, and batches make thousands of them.
    std::weak_ptr<void> life_token() const {
        if (!life_) life_ = std::make_shared<char>(0);
        return life_;
    }

    // Destroys every task this object owns that has not finished. Their later code never runs.
    void cancel_owned_tasks();
    std::size_t owned_task_count() const { return tasks_.size(); }

private:
    friend struct TaskCoreBase;
    void adopt_task(TaskCoreBase* core);
    void release_task(TaskCoreBase* core);

    mutable std::shared_ptr<void> life_;
    // Not counted references: a task leaves the list when it finishes or is cancelled, both before its
    // frame (which holds its record) is destroyed, so every task listed is alive.
    std::vector<TaskCoreBase*> tasks_;
};

}  // namespace eng
