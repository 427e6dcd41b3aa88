#include <memory>

#include "app/app_options.hpp"
#include "engine/clock.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"

namespace app {

int run_game(const AppOptions& opts, const std::function<bool()>& keep_running) {
    eng::SceneTree tree;
    std::unique_ptr<eng::Clock> clock;
    if (opts.headless) {
        clock = std::make_unique<eng::VirtualClock>();
    } else {
        clock = std::make_unique<eng::RealClock>();
    }
    eng::log_info("Game", opts.headless ? "running headless" : "running");
    tree.run(*clock, [&] {
        if (!keep_running()) return false;
        return opts.run_for < 0 || tree.time() + 1e-9 < opts.run_for;
    });
    const std::size_t errors = eng::console_error_count();
    eng::log_info("Game", "quit after " + std::to_string(tree.frame()) + " frames");
    if (tree.quit_requested()) return tree.exit_code();
    return errors == 0 ? 0 : 1;
}

}  // namespace app
