#pragma once
// A headless Game with the composition root's services, a hero in a new run on the dungeon screen,
// and the side bar's bag and item fly-out from the scene catalogue in the tree. Chests are opened the
// way a map chest opens them; analytics go through the real client to a request catcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/chest_window_scene.hpp"
#include "app/composition.hpp"
#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "devtools/scribe.hpp"
#include "engine/http_client.hpp"
#include "hud/bag/item_bag.hpp"
#include "hud/items/item_fly_out.hpp"
#include "hud/loot/open_chest_window.hpp"
#include "support/game_driver.hpp"

namespace hud_test {

// Keeps every analytics request body and never answers.
struct CaughtRequests final : eng::HttpClient {
    eng::HttpStartResult start(eng::HttpRequest request, eng::HttpDone) override {
        bodies.push_back(nlohmann::json::parse(request.body));
        return {.outcome = eng::HttpStart::STARTED};
    }
    void poll() override {}
    std::size_t in_flight() const override { return 0; }
    // The bodies of one event type, in sending order.
    std::vector<nlohmann::json> of(std::string_view type) const {
        std::vector<nlohmann::json> out;
        for (const auto& body : bodies)
            if (body.value("event_type", "") == type) out.push_back(body);
        return out;
    }
    std::vector<nlohmann::json> bodies;
};

inline constexpr const char* IRON_FAN = "Inventory/Items/Imported/iron_fan";
inline constexpr const char* DRAGON_IDOL = "Inventory/Items/Imported/dragon_idol";
inline constexpr const char* CALTROPS = "Inventory/Items/Imported/caltrops";
inline constexpr const char* ELIXIR = "Inventory/Items/Imported/elixir_of_life";

struct LootWorldOptions {
    int usable_slots = 2;     // the bag's usable slots (the rest locked)
    bool seeded_rng = false;  // as with --seed
};

struct LootWorld {
    using Rarity = game::GlobalEnums::ItemRarity;
    using State = game::GameState::State;

    // Declared first: outlive the Game.
    CaughtRequests requests;
    app::GameServices services;
    std::unique_ptr<testing_support::GameDriver> driver;
    game::ItemBag* bag = nullptr;
    game::ItemFlyOut* fly_out = nullptr;

    explicit LootWorld(LootWorldOptions o = {}, const std::function<void(eng::ScriptedRng&)>& before = {})
        : services({.audio_device = false, .analytics = false, .first_screen = false, .seeded_rng = o.seeded_rng}) {
        game::GameOptions options;
        options.services = services.factories();
        options.services.audio = {};  // the recording stand-in
        options.services.analytics =
            game::scribe_factory(requests, {.base_url = "https://analytics.invalid", .project_key = "a.b.c"});
        driver = testing_support::GameDriver::with_game(std::move(options), before);
        driver->step();
        progress().tutorial_floor_complete = true;
        manager().set_hero();
        manager().new_run();
        manager().set_current_screen(game::Screen::DUNGEON);
        manager().state.set_current_state(State::EXPLORE);
        progress().v1_disabled_bag_slots = game::ItemBag::SLOT_COUNT - o.usable_slots;
        bag = add<game::ItemBag>("UI/SideBar/item_bag");
        fly_out = add<game::ItemFlyOut>("UI/ItemFlyOut/item_fly_out");
        driver->step();
    }

    template <class T>
    T* add(std::string_view path) {
        std::unique_ptr<eng::Node> node = services.scenes().instantiate(path);
        EXPECT_NE(dynamic_cast<T*>(node.get()), nullptr) << path;
        return static_cast<T*>(driver->root()->add_child(std::move(node)));
    }

    game::Game& game() { return driver->game(); }
    game::SignalBus& bus() { return game().signal_bus(); }
    game::GameManager& manager() { return game().game_manager(); }
    game::GameProgress& progress() { return game().game_progress(); }
    game::Inventory& inventory() { return *manager().hero->inventory; }
    State state() { return manager().state.current_state(); }

    // The chests' pool: exactly these items.
    void unlock(std::initializer_list<const char*> paths) {
        for (const char* path : paths) game().reward_unlocks().unlock_item(path);
    }
    // The hero carries the item at `level`; the bag shows it.
    std::shared_ptr<game::Item> give(const char* path, int level = 1) {
        std::shared_ptr<game::Item> item = game::make_item(game().resources(), path, level);
        EXPECT_TRUE(item && inventory().try_add_item(item)) << path;
        bus().rebuild_item_bag.emit();
        return item;
    }
    std::vector<std::string> bag_names() {
        std::vector<std::string> out;
        for (const auto& item : inventory().items) out.push_back(item->info.name);
        return out;
    }

    // A chest of `rarity` opened as a map chest opens it, once its window has slid in.
    game::OpenChestWindow* open(Rarity rarity) {
        std::unique_ptr<eng::Node> node = services.chest_window().instantiate();
        auto* window = dynamic_cast<game::OpenChestWindow*>(node.get());
        EXPECT_NE(window, nullptr);
        driver->root()->add_child(std::move(node));
        window->prepare_open_chest(rarity);
        slide();
        return window;
    }
    void slide() { driver->run_for(game().c_pan().overlay_woosh_duration + 0.1); }
    // Runs until the window has slid out and the map has the game again.
    bool until_closed() {
        return driver->run_until([&] { return driver->saw("chest_window_closed") && state() == State::EXPLORE; }, 5.0);
    }
    bool window_in_tree() {
        for (const auto& child : driver->root()->children())
            if (dynamic_cast<game::OpenChestWindow*>(child.get())) return true;
        return false;
    }
    // Offer i takes the focus and "interact" takes it, as a player does.
    void take(game::OpenChestWindow& window, int i) {
        window.offer_button(i)->grab_focus();
        driver->tap("interact");
    }
};

}  // namespace hud_test
