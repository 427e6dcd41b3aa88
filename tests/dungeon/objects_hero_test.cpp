// The dungeon objects used by the hero's own map actor on a real floor: he knocks on a door beside
// him and walks through once a key opened it, steps onto a gold pile and takes it, and pulls a
// switch whose door opens when the floor cameras' pan reaches it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/character.hpp"
#include "core/inventory.hpp"
#include "core/wallet.hpp"
#include "dungeon/floor_events/floor_event_manager.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/objects/door.hpp"
#include "dungeon/objects/usable_objects.hpp"
#include "engine/control.hpp"
#include "engine/scene_tree.hpp"
#include "hero_world.hpp"
#include "ui/popups/interactive_pop_up_text.hpp"

namespace {

using dungeon_test::HeroWorld;
using game::HeroActor;
using Consumable = game::GlobalEnums::ConsumableItem;

constexpr float TILE = HeroActor::TILE;

void collect_reach(const eng::Node& node, std::vector<eng::Vec2>& out) {
    if (const auto* c = dynamic_cast<const game::InteractComponent*>(&node)) out.push_back(c->global_position());
    for (const auto& child : node.children()) collect_reach(*child, out);
}

// Puts the hero where the tile towards `action` is open and nothing of the floor's own is in use
// reach, so a release can only reach the things the test adds.
bool place_alone(HeroWorld& w, std::string_view action) {
    std::vector<eng::Vec2> things;
    collect_reach(*w.driver->tree().root(), things);
    const bool placed = w.place_where([&](HeroActor& h) {
        if (h.probe(HeroWorld::dir(action))->is_colliding()) return false;
        const eng::Vec2 at = h.global_position();
        for (eng::Vec2 p : things)
            if (std::hypot(p.x - at.x, p.y - at.y) < 4 * TILE) return false;
        return true;
    });
    w.driver->step(2);  // the areas see the hero where he now stands
    return placed;
}

// Adds `object` beside the hero, its removal draw kept.
template <class T>
T* place(HeroWorld& w, std::unique_ptr<T> object, eng::Vec2 at) {
    w.driver->rng().queue_randf({0.9999});
    object->set_global_position(at);
    auto* placed = static_cast<T*>(w.hero()->parent()->add_child(std::move(object)));
    w.driver->step(2);
    return placed;
}

// Holds `action` for a step's time; true when the hero moved one tile.
bool step_towards(HeroWorld& w, const char* action) {
    const eng::Vec2 from = w.hero()->global_position();
    w.driver->press(action);
    w.driver->run_for(0.1);
    w.driver->release(action);
    w.driver->run_for(0.3);
    const eng::Vec2 to = w.hero()->global_position();
    return std::hypot(to.x - from.x, to.y - from.y) == TILE;
}

game::ConsumableInventory& consumables(HeroWorld& w) {
    return *w.manager().hero->consumable_inventory;
}

TEST(ObjectsWithTheHero, ADoorBesideHimOpensWithAKeyThenLetsHimThroughAndWarnsOnTheSecondKnock) {
    struct Row {
        int keys;
        int uses;
        bool expect_open;
        int expect_warnings;
        int expect_keys_after;
    };
    const Row rows[] = {
        {.keys = 0, .uses = 1, .expect_open = false, .expect_warnings = 0, .expect_keys_after = 0},
        {.keys = 0, .uses = 2, .expect_open = false, .expect_warnings = 1, .expect_keys_after = 0},
        {.keys = 0, .uses = 4, .expect_open = false, .expect_warnings = 1, .expect_keys_after = 0},
        {.keys = 1, .uses = 1, .expect_open = true, .expect_warnings = 0, .expect_keys_after = 0},
        {.keys = 3, .uses = 2, .expect_open = true, .expect_warnings = 0, .expect_keys_after = 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.keys << " keys, " << row.uses << " uses");
        HeroWorld w;
        ASSERT_TRUE(w.into_dungeon());
        ASSERT_TRUE(place_alone(w, "down"));
        for (int i = 0; i < row.keys; ++i) consumables(w).try_add_item(Consumable::BASIC_KEY);
        const eng::Vec2 start = w.hero()->global_position();
        auto* door =
            place(w, std::make_unique<game::Door>(w.game(), *w.services.theme(), false), start + eng::Vec2{0, TILE});

        // In reach from the tile beside it, with the prompt for what he holds; the door stops him.
        ASSERT_TRUE(door->interact_component()->in_range());
        game::InteractivePopUpText* prompt = door->interact_component()->interact_text();
        EXPECT_TRUE(prompt->is_visible());
        EXPECT_EQ(prompt->message(), row.keys > 0 ? "use_key" : "text_locked");
        EXPECT_EQ(prompt->disabled(), row.keys == 0);
        EXPECT_FALSE(step_towards(w, "down"));

        w.driver->clear_events();
        w.audio().clear_calls();
        for (int i = 0; i < row.uses; ++i) w.driver->tap("interact");
        EXPECT_EQ(door->is_open(), row.expect_open);
        EXPECT_EQ(w.sounds("hero_move_fail"), row.expect_open ? 0u : static_cast<std::size_t>(row.uses));
        EXPECT_EQ(w.sounds("open_door"), row.expect_open ? 1u : 0u);
        EXPECT_EQ(w.driver->count("show_notification"), static_cast<std::size_t>(row.expect_warnings));
        EXPECT_EQ(w.driver->count("door_unlocked"), row.expect_open ? 1u : 0u);
        EXPECT_EQ(consumables(w).get_item_count(Consumable::BASIC_KEY), row.expect_keys_after);
        EXPECT_EQ(door->used_sprite()->is_visible(), row.expect_open);

        // Open, he walks onto the door's tile; shut, he stays where he is.
        EXPECT_EQ(step_towards(w, "down"), row.expect_open);
        if (row.expect_open) {
            EXPECT_FALSE(prompt->is_visible());
        }
    }
}

TEST(ObjectsWithTheHero, HeStepsOntoAGoldPileAndTakesIt) {
    HeroWorld w;
    ASSERT_TRUE(w.into_dungeon());
    ASSERT_TRUE(place_alone(w, "right"));
    w.audio().clear_calls();
    auto* pile = place(w, std::make_unique<game::GoldPile>(w.game(), *w.services.theme(), *w.services.floor_events()),
                       w.hero()->global_position() + eng::Vec2{TILE, 0});
    game::InteractComponent* component = pile->interact_component();
    EXPECT_FALSE(component->in_range());
    // Coming in, its prompt is hidden unheard.
    EXPECT_EQ(w.sounds("interact_popup_close"), 0u);

    w.driver->clear_events();
    ASSERT_TRUE(step_towards(w, "right"));
    EXPECT_TRUE(component->in_range());
    EXPECT_EQ(w.driver->count("stepped_on_interactable"), 1u);
    EXPECT_FALSE(pile->sprite()->is_visible());
    // The prompt stands in the prompt layer, in the middle of the view where the camera holds him.
    game::InteractivePopUpText* prompt = component->interact_text();
    auto* canvas = dynamic_cast<eng::Control*>(w.driver->tree().get_first_node_in_group("interact_popup_canvas"));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(prompt->parent(), canvas);
    EXPECT_EQ(prompt->position(), canvas->size() * 0.5f);
    EXPECT_TRUE(prompt->is_visible());
    // Its rise is heard, beside the rise of any toast the step brought.
    EXPECT_EQ(w.sounds("interact_popup_open"), 1 + w.driver->count("show_notification"));

    const auto gold = w.game().wallet().gold();
    w.driver->rng().queue_randi_range({13});  // the last of the fourteen amounts
    w.driver->tap("interact");
    EXPECT_EQ(w.game().wallet().gold() - gold, 100);
    EXPECT_TRUE(component->used());
    EXPECT_TRUE(pile->used_sprite()->is_visible());
    EXPECT_EQ(w.sounds("gain_gold"), 1u);
    // Stepping off shows nothing again: the pile is spent.
    ASSERT_TRUE(step_towards(w, "left"));
    EXPECT_FALSE(component->in_range());
    EXPECT_FALSE(pile->sprite()->is_visible());
    EXPECT_FALSE(prompt->is_visible());
    EXPECT_EQ(w.sounds("interact_popup_close"), 1u);
}

TEST(ObjectsWithTheHero, ASwitchOpensItsDoorWhenTheCamerasPanReachesIt) {
    HeroWorld w;
    ASSERT_TRUE(w.into_dungeon());
    ASSERT_TRUE(place_alone(w, "right"));
    // The floor's own doors out of the trigger router's reach.
    for (eng::Node* floor_door : w.driver->tree().get_nodes_in_group("door")) floor_door->remove_from_group("door");
    const eng::Vec2 here = w.hero()->global_position();
    auto door = std::make_unique<game::Door>(w.game(), *w.services.theme(), false);
    door->trigger_id = game::Switch::SWITCH_TRIGGER;
    auto* locked = place(w, std::move(door), here + eng::Vec2{5 * TILE, -3 * TILE});
    auto* lever = place(w, std::make_unique<game::Switch>(w.game(), *w.services.theme()), here);
    ASSERT_TRUE(lever->interact_component()->in_range());

    w.driver->clear_events();
    w.driver->tap("interact");
    EXPECT_TRUE(lever->interact_component()->used());
    EXPECT_EQ(w.driver->count("pan_to_poi"), 1u);
    double waited = 0;
    while (!locked->is_open() && waited < 2.0) {
        // Shut until the first view's camera is there.
        EXPECT_EQ(w.driver->count("pan_to_poi_arrived_to_destination"), 0u);
        w.driver->step();
        waited += 1.0 / 60.0;
    }
    ASSERT_TRUE(locked->is_open());
    EXPECT_GE(w.driver->count("pan_to_poi_arrived_to_destination"), 1u);
    EXPECT_NEAR(waited, 0.88, 0.1);
    EXPECT_EQ(w.driver->count("door_unlocked"), 1u);
    EXPECT_EQ(consumables(w).get_item_count(Consumable::BASIC_KEY), 0);
    // The pan comes back to the hero and ends.
    EXPECT_TRUE(w.driver->run_until([&] { return w.driver->count("pan_to_poi_finished") == 3; }, 3.0));
}

}  // namespace
