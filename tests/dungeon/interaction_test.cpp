// The interaction framework on a standing floor: the prompt a thing raises when the hero's body
// comes in reach, the "interact" release that uses it (only in EXPLORE, one thing per release),
// secret things, hiding on step, the removal draw and the trigger router.
#include <gtest/gtest.h>

#include "core/services/animator_service.hpp"
#include "core/wallet.hpp"
#include "dungeon/interaction/hide_component.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/interaction/object_randomizer.hpp"
#include "dungeon/objects/door.hpp"
#include "dungeon/objects/usable_objects.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"
#include "object_world.hpp"
#include "ui/popups/interactive_pop_up_text.hpp"

namespace {

using dungeon_test::ObjectWorld;
using game::GameState;

// The steps share one world and build on each other: the pile is out of reach, then in reach,
// refused in three states, used once, and finally left and entered again.
TEST(Interaction, APromptRisesInReachAndAReleaseInExploreUsesTheThing) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    auto* pile = w.place(std::make_unique<game::GoldPile>(w.game(), w.theme(), w.overrides()), {300, 300});
    game::InteractComponent* component = pile->interact_component();
    game::InteractivePopUpText* prompt = component->interact_text();
    EXPECT_FALSE(prompt->is_visible());

    w.driver->clear_events();
    // Events were cleared just before this move, so the "stepped_on_interactable" seen below can
    // only come from the hero arriving here.
    w.hero_to(pile->global_position());
    EXPECT_TRUE(component->in_range());
    EXPECT_TRUE(w.driver->saw("stepped_on_interactable"));
    EXPECT_TRUE(prompt->is_visible());
    // Moved into the prompt layer, at the centre of the view, where the camera holds the hero.
    auto* canvas = dynamic_cast<eng::Control*>(w.driver->tree().get_first_node_in_group("interact_popup_canvas"));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(prompt->parent(), canvas);
    EXPECT_EQ(prompt->position(), canvas->size() * 0.5f);
    // Sprite hidden while he stands on it.
    EXPECT_FALSE(pile->sprite()->is_visible());

    // A release in any other state does nothing.
    for (GameState::State other : {GameState::State::MESSAGE, GameState::State::BATTLE, GameState::State::LOOT}) {
        // The state is set directly, without opening a real message, battle or loot screen; only
        // the state decides whether the release counts.
        w.manager().state.set_current_state(other);
        w.interact();
        EXPECT_FALSE(component->used());
    }
    w.manager().state.set_current_state(GameState::State::EXPLORE);
    // Gold is read after the three refused releases and right before the accepted one, so the
    // increase checked below belongs to this single use.
    const auto gold = w.game().wallet().gold();
    w.interact();
    EXPECT_TRUE(component->used());
    EXPECT_GT(w.game().wallet().gold(), gold);
    // Using the pile does not hide the prompt at once; it slides away over some frames, so its
    // visibility is checked only after that wait.
    w.until_prompt_slid();
    EXPECT_FALSE(prompt->is_visible());
    // A used thing keeps its used picture: stepping off and on no longer hides or shows anything.
    w.hero_to(ObjectWorld::FAR_AWAY);
    EXPECT_FALSE(pile->sprite()->is_visible());
    EXPECT_TRUE(pile->used_sprite()->is_visible());
    w.hero_to(pile->global_position());
    EXPECT_TRUE(pile->used_sprite()->is_visible());
    EXPECT_FALSE(prompt->is_visible());
}

// Two piles lie on the same spot, so one release reaches both components and only one of them may
// take it.
TEST(Interaction, OneReleaseUsesOneOfTwoThingsInReach) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    auto* first = w.place(std::make_unique<game::GoldPile>(w.game(), w.theme(), w.overrides()), {300, 300});
    auto* second = w.place(std::make_unique<game::GoldPile>(w.game(), w.theme(), w.overrides()), {300, 300});
    w.hero_to({300, 300});
    ASSERT_TRUE(first->interact_component()->in_range() && second->interact_component()->in_range());
    w.interact();
    // On two booleans this holds only when exactly one is true: it fails if both piles were used
    // and also if neither was. Which of the two wins is left open.
    EXPECT_NE(first->interact_component()->used(), second->interact_component()->used());
}

TEST(Interaction, ASecretThingIsUsedWithoutAPrompt) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    auto* pile = w.place(std::make_unique<game::GoldPile>(w.game(), w.theme(), w.overrides()), {300, 300});
    // The flag is set after the pile is in the tree but before the hero comes in reach, because
    // arrival is the moment at which a prompt would rise.
    pile->interact_component()->secret = true;
    w.driver->clear_events();
    w.hero_to({300, 300});
    EXPECT_FALSE(w.driver->saw("stepped_on_interactable"));
    // A secret thing still owns a prompt object, which is why it can be asked here; it just stays
    // hidden.
    EXPECT_FALSE(pile->interact_component()->interact_text()->is_visible());
    w.interact();
    EXPECT_TRUE(pile->interact_component()->used());
}

TEST(Interaction, APromptGoesDownWhenItsThingLeavesTheTree) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    auto* pile = w.place(std::make_unique<game::GoldPile>(w.game(), w.theme(), w.overrides()), {300, 300});
    w.hero_to({300, 300});
    game::InteractivePopUpText* prompt = pile->interact_component()->interact_text();
    ASSERT_TRUE(prompt->is_visible());
    // The plain pointer cannot tell whether the prompt still exists. This token expires with the
    // prompt and is asserted on before the pointer is used again, so a freed prompt stops the test
    // instead of being read.
    const std::weak_ptr<void> prompt_life = prompt->life_token();
    // The pile is freed at the end of the frame, so neither it nor its component may be touched
    // after the wait below.
    pile->queue_free();
    w.until_prompt_slid();
    // The prompt stays in the prompt layer until the maps are cleared, hidden.
    ASSERT_FALSE(prompt_life.expired());
    EXPECT_FALSE(prompt->is_visible());
}

TEST(Interaction, SceneryHidesWhileTheHeroIsBehindIt) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    auto* pillar = w.holder->add<eng::Sprite>("Pillar");
    auto* shape = w.holder->add<eng::Area2D>("Shape");
    shape->set_position({500, 500});
    shape->set_size({68, 136});
    // The two nodes have separate parts: the shape decides when the hero counts as behind the
    // scenery, and the sprite is what gets hidden.
    w.holder->add<game::HideComponent>(pillar, shape);
    // The point lies within the shape: 534 is 500 plus half the width of 68, and 560 is 60 down a
    // height of 136.
    w.hero_to({534, 560});
    EXPECT_FALSE(pillar->is_visible());
    w.hero_to(ObjectWorld::FAR_AWAY);
    EXPECT_TRUE(pillar->is_visible());
}

TEST(Interaction, RemovalChancesOverManyDraws) {
    struct Row {
        double chance;
        double expect_share;
    };
    // The shares follow from a draw spread evenly from 1 to 100, a span of 99. A chance of 25
    // covers the 24 from 1 to 25, so 24 / 99, about 0.242. A chance of 0.99 lies below the lowest
    // draw and removes nothing, while 100 covers the whole span.
    const Row rows[] = {{.chance = 0, .expect_share = 0},
                        {.chance = 0.99, .expect_share = 0},
                        {.chance = 25, .expect_share = 24.0 / 99},
                        {.chance = 100, .expect_share = 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chance);
        // Each row starts a new generator from the same seed, so the rows see the same sequence
        // and a failure repeats exactly.
        eng::DefaultRng rng(4242);
        constexpr int DRAWS = 20000;
        int removed = 0;
        game::ObjectRandomizer randomizer(rng, nullptr);
        randomizer.remove_chance = row.chance;
        for (int i = 0; i < DRAWS; ++i)
            if (randomizer.maybe_remove_object()) ++removed;
        EXPECT_NEAR(static_cast<double>(removed) / DRAWS, row.expect_share, 0.01);
    }
}

TEST(Interaction, ObjectsMakeTheirRemovalDrawAsTheyEnterTheFloor) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    // A draw of 1.0 (the lowest) removes at a chance of 25; 100.0 keeps.
    auto removed = std::make_unique<game::HealingFountain>(w.game(), w.theme());
    // The value has to be queued before the fountain is added, since the draw happens as it enters
    // the tree. A raw 0.0 becomes the lowest draw, 1.0.
    w.driver->rng().queue_randf({0.0});
    auto* gone = static_cast<game::HealingFountain*>(w.holder->add_child(std::move(removed)));
    // Deletion is only queued and no frame has run since, so the pointer can still be read here.
    EXPECT_TRUE(gone->is_queued_for_deletion());
    auto* kept = w.place(std::make_unique<game::HealingFountain>(w.game(), w.theme()), {0, 0});
    EXPECT_FALSE(kept->is_queued_for_deletion());
}

TEST(Interaction, ASwitchOpensOneOfTwoDoorsSharingItsTriggerAfterOnePan) {
    // Each pick gets a new world, so a door opened in the first round cannot affect the second.
    for (int pick : {0, 1}) {
        SCOPED_TRACE(pick);
        ObjectWorld w;
        ASSERT_TRUE(w.start());
        w.forget_floor_doors();
        game::Door* doors[2];
        for (int i = 0; i < 2; ++i) {
            auto door = std::make_unique<game::Door>(w.game(), w.theme(), false);
            // Both doors carry the switch's trigger id, which makes both candidates for the one
            // draw. They stand at x 600 and 800.
            door->trigger_id = game::Switch::SWITCH_TRIGGER;
            doors[i] = w.place(std::move(door), {600.0f + 200.0f * static_cast<float>(i), 600});
        }
        auto* lever = w.place(std::make_unique<game::Switch>(w.game(), w.theme()), {300, 300});
        w.hero_to({300, 300});
        w.driver->clear_events();
        // Queued after the doors and the switch are placed, so that no draw made while placing
        // them can take the value meant for the choice of door.
        w.driver->rng().queue_randi_range({pick});
        w.interact();
        EXPECT_EQ(w.driver->count("trigger_activated"), 1u);
        EXPECT_EQ(w.driver->count("pan_to_poi"), 1u);
        EXPECT_FALSE(doors[pick]->is_open());  // not before the camera is there
        // The test reports the camera's arrival itself; this signal, not the use of the lever, is
        // what opens the door.
        w.bus().pan_to_poi_arrived_to_destination.emit();
        EXPECT_TRUE(doors[pick]->is_open());
        // With two doors, 1 - pick is the index of the other one: 1 for pick 0, and 0 for pick 1.
        EXPECT_FALSE(doors[1 - pick]->is_open());
        EXPECT_TRUE(lever->interact_component()->used());
        EXPECT_EQ(w.driver->count("door_unlocked"), 1u);
    }
}

}  // namespace
