/*
 * Puts the mouse cursor at the root of the tree, then adds the splash scene as its sibling, so the
 * cursor does not go when the splash does.
 */
#include "app/first_screen.hpp"

#include "core/game.hpp"
#include "engine/scene_tree.hpp"
#include "ui/scene_catalogue.hpp"
#include "ui/widgets/custom_cursor.hpp"
#include "village/menus/screen_kit.hpp"
#include "village/title/splash_screen.hpp"

namespace app {

void FirstScreen::open_splash_screen() {
    eng::Node* root = game_.tree().root();
    auto* cursor = root->add<game::CustomCursor>(pointer_);
    cursor->add_to_group(std::string(game::RESIDENT_GROUP));
    // It follows the mouse over the paused game too.
    cursor->set_process_mode(eng::ProcessMode::ALWAYS);
    // Null leaves the tree with the cursor alone.
    if (std::unique_ptr<eng::Node> splash = scenes_.instantiate(game::SplashScreen::SCENE))
        root->add_child(std::move(splash));
}

}  // namespace app
