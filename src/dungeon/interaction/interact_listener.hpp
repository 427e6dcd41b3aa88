#pragma once
// Trigger routing: a used switch (or event) fires trigger_activated(id), and the manager opens one
// door of that id, picked at random among the closed ones (the group "door").
#include <string>

#include "engine/node.hpp"

namespace game {

class Game;

// What the manager needs of a door.
class TriggerTarget {
public:
    virtual ~TriggerTarget() = default;
    virtual const std::string& target_trigger_id() const = 0;
    virtual void _on_trigger_activated() = 0;
};

class InteractListenerManager final : public eng::Node {
public:
    explicit InteractListenerManager(Game& game);
    const char* type_name() const override { return "InteractListenerManager"; }

    void _on_trigger_activated(const std::string& trigger_id);

protected:
    void ready() override;

private:
    Game& game_;
};

}  // namespace game
