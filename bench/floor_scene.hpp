#pragma once
// What the floor benchmarks build their views in: a headless Game past the tutorial, with the floor
// services and a tree, saving into a scratch folder that goes with it.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/resource_cache.hpp"
#include "engine/scene_tree.hpp"
#include "floor/floor_root.hpp"
#include "floor/floor_services.hpp"

namespace bench_support {

struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        char name[] = "/tmp/ember_bench_XXXXXX";
        path = mkdtemp(name) ? std::filesystem::path(name) : std::filesystem::temp_directory_path();
    }
    ~ScratchDir() {
        std::error_code ec;
        if (path.string().find("ember_bench_") != std::string::npos) std::filesystem::remove_all(path, ec);
    }
};

struct FloorScene {
    ScratchDir scratch;
    game::FloorServices floor{game::ResourceCache::default_res_root()};
    eng::SceneTree tree;
    game::Game game{tree, options(scratch)};

    // Floors of `size`, from floor 2 on (no tutorial).
    explicit FloorScene(int size) {
        game.game_progress().tutorial_floor_complete = true;
        game.game_progress().v1_current_floor = 2;
        game.game_manager().current_map_size = size;
    }
    // A view added as the main game screen adds it, but built at once (no frame waits).
    game::FloorRoot* add_view(bool lit, bool fog, bool mask) {
        auto root = std::make_unique<game::FloorRoot>(game, floor);
        root->lit_version = lit;
        root->fog_version = fog;
        root->visibility_mask_version = mask;
        root->frame_waits = false;
        return static_cast<game::FloorRoot*>(tree.root()->add_child(std::move(root)));
    }

private:
    static game::GameOptions options(const ScratchDir& scratch) {
        game::GameOptions o;
        o.headless = true;
        o.data_dir = scratch.path;
        return o;
    }
};

}  // namespace bench_support
