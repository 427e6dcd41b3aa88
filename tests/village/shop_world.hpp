#pragma once
// A standing floor with a hero who can pay, and the villagers' shop windows opened by their paths
// on the main game screen the way their characters open them.
#include <string_view>

#include "core/wallet.hpp"
#include "dungeon/npc_world.hpp"
#include "engine/button.hpp"
#include "engine/input_event.hpp"
#include "ui/scene_catalogue.hpp"

namespace village_test {

struct ShopWorld : dungeon_test::NpcWorld {
    // A new window of `path` on the screen, past its opening slide (which holds the input).
    template <class T>
    T* open(std::string_view path) {
        std::unique_ptr<eng::Node> scene = services.scenes().instantiate(path);
        T* shop = dynamic_cast<T*>(scene.get());
        if (!shop) return nullptr;
        screen()->add_child(std::move(scene));
        driver->run_for(game().c_pan().overlay_woosh_duration + 0.05);
        return shop;
    }
    // The player's press of a button: the focus on it, then "interact".
    void press(eng::Button* button) {
        button->grab_focus();
        driver->tap("interact");
    }
    // A left click (press and release) at the middle of `control`, one frame each.
    void click(eng::Control* control) {
        const eng::Rect2 at = control->global_transform().apply(eng::Rect2{{0, 0}, control->size()});
        eng::InputEvent ev;
        ev.kind = eng::InputEventKind::MOUSE_BUTTON;
        ev.mouse_button = eng::MouseButton::LEFT;
        ev.position = at.position + at.size * 0.5f;
        for (bool pressed : {true, false}) {
            ev.pressed = pressed;
            driver->input().push_event(ev);
            driver->step();
        }
    }
    // Past the closing slide, back in play.
    bool until_closed() {
        return driver->run_until([&] { return state() == game::GameState::State::EXPLORE; }, 5.0);
    }
    std::int64_t gold() { return game().wallet().gold(); }
    std::size_t reports(std::string_view call) { return analytics().calls_of(call).size(); }
};

}  // namespace village_test
