#include <fstream>
#include <memory>
#include <optional>

#include "app/app_options.hpp"
#include "app/composition.hpp"
#include "core/event_trace.hpp"
#include "core/game.hpp"
#include "engine/canvas.hpp"
#include "engine/clock.hpp"
#include "engine/console.hpp"
#include "engine/files.hpp"
#include "engine/gui.hpp"
#include "engine/input.hpp"
#include "engine/input_script.hpp"
#include "engine/media/sdl_input.hpp"
#include "engine/media/sdl_platform.hpp"
#include "engine/media/sdl_system_pointer.hpp"
#include "engine/media/window.hpp"
#include "engine/null_renderer.hpp"
#include "engine/platform.hpp"
#include "engine/scene_tree.hpp"
#include "engine/viewport.hpp"

namespace app {

namespace {

// The files the command line names, checked before anything starts.
struct RunFiles {
    std::optional<eng::InputScript> script;
    std::ofstream trace;
    bool ok = true;
};

RunFiles open_run_files(const AppOptions& opts) {
    RunFiles files;
    if (!opts.script.empty()) {
        eng::InputScriptResult r = eng::load_input_script(opts.script);
        if (!r.ok()) {
            eng::log_error("Game", r.error);
            files.ok = false;
            return files;
        }
        files.script = std::move(r.script);
    }
    if (!opts.trace_events.empty()) {
        files.trace.open(opts.trace_events, std::ios::out | std::ios::trunc);
        if (!files.trace) {
            eng::log_error("Game", "cannot write the event trace " + opts.trace_events);
            files.ok = false;
        }
    }
    return files;
}

}  // namespace

int run_game(const AppOptions& opts, const std::function<bool()>& keep_running) {
    RunFiles files = open_run_files(opts);
    if (!files.ok) return EXIT_BAD_INPUT;
    // No silent fallback to a run nobody sees: without a display, only --headless runs.
    if (!opts.headless) {
        if (const eng::DisplayCheck display = eng::check_display(); !display.ok) {
            eng::log_error("Game", "no display found (" + display.reason + "): run with --headless, or set DISPLAY");
            return 1;
        }
    }

    // A data folder that cannot be made is reported; the game then runs without saving.
    if (!opts.data_dir.empty()) eng::set_data_dir(opts.data_dir);
    const bool can_save = static_cast<bool>(eng::ensure_data_dir());
    if (!can_save) eng::log_warn("Game", "progress will not be saved this session");
    // An unwritable data folder is reported but is not a failure of the run itself.
    const std::size_t errors_before_run = eng::console_error_count();

    eng::SceneTree tree;
    tree.input().load_default_bindings();
    if (files.script) {
        if (const std::string unknown = files.script->check_actions(tree.input()); !unknown.empty()) {
            eng::log_error("Game", unknown);
            return EXIT_BAD_INPUT;
        }
    }

    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::SdlInput> sdl_input;
    if (!opts.headless) {
        window = eng::Window::open(eng::WindowOptions{});
        if (!window) return 1;  // the reason is on the console
        sdl_input = std::make_unique<eng::SdlInput>(tree.input(), *window);
    }
    // What the screens ask of the machine (browser, device, window mode); they take it by reference.
    std::unique_ptr<eng::Platform> platform;
    if (window)
        platform = std::make_unique<eng::SdlPlatform>(*window);
    else
        platform = std::make_unique<eng::NullPlatform>();

    // After the tree and the window, so it goes first: the services hold on to the tree's input
    // and frame loop.
    // What the real services run on; it outlives the Game.
    CompositionOptions composition;
    composition.audio_device = !opts.headless;
    composition.mobile = platform->is_mobile();
    composition.seeded_rng = opts.seed.has_value();
    composition.platform = platform.get();
    std::unique_ptr<eng::SystemPointer> pointer;
    if (window)
        pointer = std::make_unique<eng::SdlSystemPointer>();
    else
        pointer = std::make_unique<eng::NullSystemPointer>();
    composition.system_pointer = pointer.get();
    GameServices services(composition);
    game::GameOptions game_options;
    game_options.data_dir = opts.data_dir;
    game_options.headless = opts.headless;
    game_options.services = services.factories();
    std::unique_ptr<eng::Rng> rng;
    if (opts.seed) rng = std::make_unique<eng::DefaultRng>(*opts.seed);
    game::Game game(tree, std::move(game_options), std::move(rng));
    game::EventTrace trace;
    if (files.trace.is_open()) trace.record_bus(game.signal_bus());
    game.start();

    // Controls measure pictures and text through the renderer; headless, the null one answers.
    eng::NullRenderer null_renderer;
    tree.gui().set_renderer(window ? static_cast<eng::Renderer*>(&window->renderer()) : &null_renderer);

    eng::Canvas canvas;
    if (window) {
        tree.on_draw = [&] {
            // Closing the window quits the way the game's own Exit does.
            if (!window->poll_events([&](const SDL_Event& e) { sdl_input->handle_event(e); })) tree.quit();
            window->begin_frame(eng::Color{0, 0, 0, 1});
            eng::Viewport::render_all(tree, window->renderer());
            canvas.draw(tree.root(), window->renderer());
            window->present();
        };
    }

    std::unique_ptr<eng::Clock> clock;
    if (opts.headless)
        clock = std::make_unique<eng::VirtualClock>();
    else
        clock = std::make_unique<eng::RealClock>();

    // A script plays its lines at their game times, and the run ends once the last one has been
    // handled (and --run-for seconds after it, when given).
    std::optional<eng::InputScriptPlayer> player;
    if (files.script) player.emplace(std::move(*files.script), tree.input());

    eng::log_info("Game", opts.headless ? "running headless" : "running");
    tree.run(*clock, [&] {  // before each frame
        if (!keep_running()) return false;
        if (player) {
            if (player->played_out(tree.time(), opts.run_for < 0 ? 0 : opts.run_for)) return false;
            player->feed(tree.time());
            return true;
        }
        return opts.run_for < 0 || tree.time() + 1e-9 < opts.run_for;
    });

    bool shot_ok = true;
    if (!opts.screenshot.empty()) {
        if (window)
            shot_ok = window->save_screenshot(opts.screenshot);
        else {
            eng::log_error("Game", "--screenshot needs a window");
            shot_ok = false;
        }
    }
    bool trace_ok = true;
    if (files.trace.is_open()) {
        trace.write(files.trace);
        files.trace.close();
        trace_ok = !files.trace.fail();
        if (!trace_ok) eng::log_error("Game", "cannot write the event trace " + opts.trace_events);
    }
    // The screens' off-screen views hold textures of the window's renderer, so they go before it.
    tree.remove_scenes();
    tree.gui().set_renderer(nullptr);  // the window and its renderer go first
    eng::log_info("Game", "quit after " + std::to_string(tree.frame()) + " frames");
    if (tree.quit_requested()) return tree.exit_code();
    return eng::console_error_count() == errors_before_run && shot_ok && trace_ok ? 0 : 1;
}

}  // namespace app
