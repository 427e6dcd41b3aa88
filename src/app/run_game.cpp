#include <memory>

#include "app/app_options.hpp"
#include "core/game.hpp"
#include "engine/canvas.hpp"
#include "engine/clock.hpp"
#include "engine/console.hpp"
#include "engine/files.hpp"
#include "engine/input.hpp"
#include "engine/media/sdl_input.hpp"
#include "engine/media/window.hpp"
#include "engine/null_renderer.hpp"
#include "engine/gui.hpp"
#include "engine/viewport.hpp"
#include "engine/scene_tree.hpp"

namespace app {

int run_game(const AppOptions& opts, const std::function<bool()>& keep_running) {
    // A data folder that cannot be made is reported; the game then runs without saving.
    if (!opts.data_dir.empty()) eng::set_data_dir(opts.data_dir);
    const bool can_save = static_cast<bool>(eng::ensure_data_dir());
    if (!can_save) eng::log_warn("Game", "progress will not be saved this session");
    // An unwritable data folder is reported but is not a failure of the run itself.
    const std::size_t errors_before_run = eng::console_error_count();

    eng::SceneTree tree;
    tree.input().load_default_bindings();

    // After the tree, so it goes first: the services hold on to the tree's input and frame loop.
    game::GameOptions game_options;
    game_options.data_dir = opts.data_dir;
    game_options.headless = opts.headless;
    game::Game game(tree, std::move(game_options));
    game.start();

    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::SdlInput> sdl_input;
    if (!opts.headless) {
        eng::WindowOptions wo;
        window = eng::Window::open(wo);
        if (window) {
            sdl_input = std::make_unique<eng::SdlInput>(tree.input());
        } else {
            eng::log_warn("Game", "no window could be opened; running without one");
        }
    }

    // Controls measure pictures and text through the renderer; headless, the null one answers.
    eng::NullRenderer null_renderer;
    tree.gui().set_renderer(window ? static_cast<eng::Renderer*>(&window->renderer()) : &null_renderer);

    eng::Canvas canvas;
    bool window_open = true;
    if (window) {
        tree.on_draw = [&] {
            window_open = window->poll_events([&](const SDL_Event& e) { sdl_input->handle_event(e); });
            window->begin_frame(eng::Color{0, 0, 0, 1});
            eng::Viewport::render_all(tree, window->renderer());
            canvas.draw(tree.root(), window->renderer());
            window->present();
        };
    }

    std::unique_ptr<eng::Clock> clock;
    if (opts.headless) clock = std::make_unique<eng::VirtualClock>();
    else clock = std::make_unique<eng::RealClock>();

    eng::log_info("Game", opts.headless ? "running headless" : "running");
    tree.run(*clock, [&] {
        if (!keep_running() || !window_open) return false;
        return opts.run_for < 0 || tree.time() + 1e-9 < opts.run_for;
    });

    bool shot_ok = true;
    if (!opts.screenshot.empty()) {
        if (window) shot_ok = window->renderer().save_screenshot(opts.screenshot);
        else {
            eng::log_error("Game", "--screenshot needs a window");
            shot_ok = false;
        }
    }
    tree.gui().set_renderer(nullptr);  // the window and its renderer go first
    eng::log_info("Game", "quit after " + std::to_string(tree.frame()) + " frames");
    if (tree.quit_requested()) return tree.exit_code();
    return eng::console_error_count() == errors_before_run && shot_ok ? 0 : 1;
}

}  // namespace app
