// floorpreview: a window showing a generated floor, built as play builds it (the three views of the
// floor root, the lit one shown), to look at seeds and sizes.
//
//   floorpreview [--size N] [--seed S] [--tutorial] [--view lit|fog|mask]
//                [--screenshot FILE [--frames N]]
//
// Keys: Right / Left the next or previous seed, Up / Down a larger or smaller floor (3 to 7),
// T the tutorial floor on or off, V the next view, + / - zoom, 0 the whole floor, Escape or Q quits.
// The window title tells the seed, the size, the view, and how the floor was generated.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/resource_cache.hpp"
#include "engine/canvas.hpp"
#include "engine/clock.hpp"
#include "engine/console.hpp"
#include "engine/gui.hpp"
#include "engine/media/window.hpp"
#include "engine/scene_tree.hpp"
#include "floor/dungeon_generator.hpp"
#include "floor/floor_root.hpp"
#include "floor/floor_services.hpp"
#include "floor/tutorial_layout.hpp"

namespace {

constexpr std::array<const char*, 3> VIEWS{"lit", "fog", "mask"};
constexpr float MARGIN = 200.0f;  // world units around the floor when it is shown whole

struct Settings {
    int size = 5;
    std::int64_t seed = 1;
    bool tutorial = false;
    std::size_t view = 0;  // index into VIEWS
};

class Preview {
public:
    Preview(eng::SceneTree& tree, game::Game& game, game::FloorServices& floor)
        : tree_(tree), game_(game), floor_(floor) {
        camera_ = tree.root()->add<eng::Camera2D>("PreviewCamera");
    }

    void build(const Settings& s) {
        for (game::FloorRoot* r : views_)
            if (r) r->queue_free();
        // Each floor starts on a fresh navigation grid, as every descent does.
        floor_.master_grid_manager.grid_initialized = false;
        game::GameProgress& progress = game_.game_progress();
        progress.tutorial_floor_complete = !s.tutorial;
        progress.v1_current_floor = s.tutorial ? 1 : 2;
        game_.game_manager().current_dungeon_seed = static_cast<int>(s.seed);
        game_.game_manager().current_map_size = s.size;
        // As the main game screen adds them: mask, fog, then lit, which announces the floor.
        for (std::size_t i : {std::size_t{2}, std::size_t{1}, std::size_t{0}}) {
            auto root = std::make_unique<game::FloorRoot>(game_, floor_);
            root->lit_version = i == 0;
            root->fog_version = i == 1;
            root->visibility_mask_version = i == 2;
            root->frame_waits = false;
            root->set_visible(i == s.view);
            views_[i] = static_cast<game::FloorRoot*>(tree_.root()->add_child(std::move(root)));
        }
        settings_ = s;
        // The views made their own cameras current; the preview looks through its own.
        camera_->make_current();
        show_whole();
    }

    void show_view(std::size_t view) {
        settings_.view = view;
        for (std::size_t i = 0; i < views_.size(); ++i)
            if (views_[i]) views_[i]->set_visible(i == view);
    }

    void show_whole() {
        const int side = settings_.tutorial ? game::TUTORIAL_FLOOR_SIZE : settings_.size;
        const float world = static_cast<float>(side) * game::CELL_PITCH + 2 * MARGIN;
        zoom_ =
            std::min(static_cast<float>(eng::Renderer::CANVAS_W), static_cast<float>(eng::Renderer::CANVAS_H)) / world;
        centre_ = {static_cast<float>(side) * game::CELL_PITCH / 2, static_cast<float>(side) * game::CELL_PITCH / 2};
        apply_camera();
    }
    void zoom_by(float factor) {
        zoom_ = std::clamp(zoom_ * factor, 0.05f, 2.0f);
        apply_camera();
    }

    std::string title() const {
        const game::FloorRoot* lit = views_[0];
        std::string how = "building";
        if (lit && settings_.tutorial) {
            how = "tutorial floor";
        } else if (lit && !lit->generator().is_generating()) {
            const game::GenerationResult& r = lit->generator().last_result();
            how = r.refused
                      ? "refused"
                      : fmt::format("floor seed {}, {} attempt{}{}, {}", r.seed, r.attempts, r.attempts == 1 ? "" : "s",
                                    r.fallback_used ? ", fallback" : "", r.passed() ? "passed" : "FAILED");
        }
        return fmt::format("floorpreview - seed {} - {}x{} - {} view - {}", settings_.seed, settings_.size,
                           settings_.size, VIEWS[settings_.view], how);
    }

    const Settings& settings() const { return settings_; }

private:
    void apply_camera() {
        camera_->set_zoom({zoom_, zoom_});
        camera_->set_position(centre_);
    }

    eng::SceneTree& tree_;
    game::Game& game_;
    game::FloorServices& floor_;
    std::array<game::FloorRoot*, 3> views_{};
    eng::Camera2D* camera_ = nullptr;
    Settings settings_;
    float zoom_ = 0.2f;
    eng::Vec2 centre_{};
};

// What a key asks for; nullopt: nothing.
std::optional<Settings> next_settings(const Settings& s, SDL_Keycode key) {
    Settings n = s;
    switch (key) {
        case SDLK_RIGHT:
            ++n.seed;
            return n;
        case SDLK_LEFT:
            --n.seed;
            return n;
        case SDLK_UP:
            n.size = std::min(n.size + 1, game::MAX_FLOOR_SIZE);
            return n;
        case SDLK_DOWN:
            n.size = std::max(n.size - 1, game::MIN_FLOOR_SIZE);
            return n;
        case SDLK_t:
            n.tutorial = !n.tutorial;
            return n;
        default:
            return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Shows a generated floor in a window"};
    Settings start;
    std::string view = "lit";
    std::string screenshot;
    int frames = 3;
    app.add_option("--size", start.size, "floor size, 3 to 7")
        ->check(CLI::Range(game::MIN_FLOOR_SIZE, game::MAX_FLOOR_SIZE));
    app.add_option("--seed", start.seed, "floor seed");
    app.add_flag("--tutorial", start.tutorial, "the tutorial floor instead of a seeded one");
    app.add_option("--view", view, "lit, fog or mask")->check(CLI::IsMember({"lit", "fog", "mask"}));
    app.add_option("--screenshot", screenshot,
                   "save the canvas (1920x1080) to this PNG after --frames frames, then quit");
    app.add_option("--frames", frames, "frames to run before the screenshot")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    start.view = static_cast<std::size_t>(std::find(VIEWS.begin(), VIEWS.end(), view) - VIEWS.begin());

    eng::set_console_quiet(true);  // the generator's and the stand-ins' lines are for the batch tool
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "floorpreview";
    game::FloorServices floor(game::ResourceCache::default_res_root());
    eng::SceneTree tree;
    game::GameOptions options;
    options.headless = true;  // the preview draws the floor itself; the game opens no screen
    options.data_dir = scratch;
    game::Game game(tree, options);

    eng::WindowOptions window_options;
    window_options.title = "floorpreview";
    window_options.hidden = !screenshot.empty();
    std::unique_ptr<eng::Window> window = eng::Window::open(window_options);
    if (!window) {
        std::cerr << "floorpreview: no window could be opened\n";
        return 1;
    }
    tree.gui().set_renderer(&window->renderer());

    Preview preview(tree, game, floor);
    preview.build(start);

    eng::Canvas canvas;
    bool open = true;
    std::string shown_title;
    tree.on_draw = [&] {
        open = window->poll_events([&](const SDL_Event& e) {
            if (e.type != SDL_KEYDOWN || e.key.repeat) return;
            const SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_ESCAPE || key == SDLK_q) {
                tree.quit();
            } else if (key == SDLK_v) {
                preview.show_view((preview.settings().view + 1) % VIEWS.size());
            } else if (key == SDLK_PLUS || key == SDLK_EQUALS || key == SDLK_KP_PLUS) {
                preview.zoom_by(1.25f);
            } else if (key == SDLK_MINUS || key == SDLK_KP_MINUS) {
                preview.zoom_by(0.8f);
            } else if (key == SDLK_0) {
                preview.show_whole();
            } else if (auto next = next_settings(preview.settings(), key)) {
                preview.build(*next);
            }
        });
        if (const std::string t = preview.title(); t != shown_title) {
            SDL_SetWindowTitle(window->sdl_window(), t.c_str());
            shown_title = t;
        }
        window->begin_frame(eng::Color{0, 0, 0, 1});
        canvas.draw(tree.root(), window->renderer());
        window->present();
    };

    eng::RealClock clock;
    int frame = 0;
    tree.run(clock, [&] { return open && (screenshot.empty() || frame++ < frames); });
    int code = 0;
    if (!screenshot.empty()) {
        tree.on_draw();  // the last frame's picture
        if (!window->save_screenshot(screenshot)) {
            std::cerr << "floorpreview: could not save " << screenshot << "\n";
            code = 1;
        }
    }
    tree.on_draw = nullptr;
    tree.gui().set_renderer(nullptr);
    std::cout << preview.title() << "\n";
    return code;
}
