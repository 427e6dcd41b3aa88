// The battle portraits: the animation each battle event leads to, the answer to the battle loop,
// the speed factor, auras, condition overlays and picture offsets, and whole battles paced by them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/attack.hpp"
#include "core/battle_manager.hpp"
#include "core/character.hpp"
#include "core/condition.hpp"
#include "core/effect_queue.hpp"
#include "core/game_state.hpp"
#include "core/services/audio_service.hpp"
#include "engine/material.hpp"
#include "hud/combat_text/floating_text.hpp"
#include "hud/portraits/turn_indicator.hpp"
#include "portrait_world.hpp"

using namespace game;
using hud_test::PortraitWorld;
using Names = std::vector<std::string>;

namespace {

// Builds the result of a strike from its net and blocked damage. Incoming damage is their sum, so
// the three numbers agree: hit(2, 1) means 3 came in, armor took 1 and 2 got through.
AttackResult hit(int net, int blocked = 0) {
    AttackResult r;
    r.info.net_damage = net;
    r.info.blocked_damage = blocked;
    r.info.incoming_damage = net + blocked;
    return r;
}

// What the battle screen and the loop do to one portrait.
enum class Event { ATTACK, ATTACK_AS_HERO, HURT, PARTLY_BLOCKED, DIES };

// Times count from the start of the case, not from the event before, so a list must be in
// ascending order. The test loop steps the difference between neighbours: 0.05 then 0.3 means 3
// frames, then 15 more.
struct Timed {
    double at;  // seconds after the first event
    Event event;
};

// The portrait calls take a flag for the side that is meant, and a portrait reacts when the flag
// matches its own side. Passing is_hero() therefore addresses p itself, while ATTACK_AS_HERO
// passes true even to the enemy's portrait, which has to ignore it.
void apply(PortraitWorld& w, BattlePortrait& p, Event e) {
    switch (e) {
        case Event::ATTACK:
            p.attack_animation(p.is_hero());
            break;
        case Event::ATTACK_AS_HERO:
            p.attack_animation(true);
            break;
        case Event::HURT:
            p.was_hit_animation(p.is_hero(), hit(3));
            break;
        case Event::PARTLY_BLOCKED:
            p.was_hit_animation(p.is_hero(), hit(2, 1));
            break;
        // Death is announced on the bus instead of by a call on the portrait, so this also covers
        // the portrait's own connection to the signal of its side.
        case Event::DIES:
            (p.is_hero() ? w.bus.hero_died : w.bus.enemy_died).emit();
            break;
    }
}

}  // namespace

// An "Attack" lasts 0.5 s at the start speed; a hit reaction starts 0.1 s after its strike.
TEST(BattlePortrait, EachEventLeadsToItsAnimations) {
    // The names in shown are the changes in order, without repeats, because watch() writes a name
    // down when it differs from the last one. Two attacks with no other animation between them
    // appear as one "Attack", so answers is what tells them apart.
    struct Case {
        const char* name;
        bool hero = false;
        std::vector<Timed> events;
        Names shown;
        int answers;
    };
    // The times are chosen around two lengths, the 0.5 s attack and the 0.1 s delay of a reaction.
    // A hit at 0.05 is due at 0.15, inside the attack, so it is held until 0.5. A death at 0.05
    // comes before the flinch due at 0.1, so "Hurt" is never seen.
    const Case cases[] = {
        {.name = "an attack ends in Idle and answers once",
         .events = {{0, Event::ATTACK}},
         .shown = {"Idle", "Attack", "Idle"},
         .answers = 1},
        {.name = "a hit without armor flinches",
         .events = {{0, Event::HURT}},
         .shown = {"Idle", "Hurt", "Idle"},
         .answers = 0},
        {.name = "armor that absorbs part of a hit still blocks",
         .events = {{0, Event::PARTLY_BLOCKED}},
         .shown = {"Idle", "Block", "Idle"},
         .answers = 0},
        {.name = "a hit during the own attack plays right after it, no Idle between",
         .events = {{0, Event::ATTACK}, {0.05, Event::HURT}},
         .shown = {"Idle", "Attack", "Hurt", "Idle"},
         .answers = 1},
        {.name = "a new attack drops the held reaction",
         .events = {{0, Event::ATTACK}, {0.05, Event::HURT}, {0.3, Event::ATTACK}},
         .shown = {"Idle", "Attack", "Idle"},
         .answers = 1},
        {.name = "the corpse waits for the attack",
         .events = {{0, Event::ATTACK}, {0.2, Event::DIES}},
         .shown = {"Idle", "Attack", "Dead"},
         .answers = 1},
        {.name = "the killing strike: the death cuts the pending flinch",
         .events = {{0, Event::HURT}, {0.05, Event::DIES}},
         .shown = {"Idle", "Dead"},
         .answers = 0},
        {.name = "a flinch during the corpse does nothing",
         .events = {{0, Event::DIES}, {0.5, Event::HURT}},
         .shown = {"Idle", "Dead"},
         .answers = 0},
        {.name = "the enemy's portrait ignores the hero's attack",
         .events = {{0, Event::ATTACK_AS_HERO}},
         .shown = {"Idle"},
         .answers = 0},
        {.name = "the hero's portrait attacks",
         .hero = true,
         .events = {{0, Event::ATTACK}},
         .shown = {"Idle", "Attack", "Idle"},
         .answers = 1},
        {.name = "a corpse asked to attack stays dead and answers at once",
         .events = {{0, Event::DIES}, {0.5, Event::ATTACK}},
         .shown = {"Idle", "Dead"},
         .answers = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that no corpse, held reaction or answer count carries
        // over.
        PortraitWorld w;
        BattlePortrait& p = c.hero ? *w.hero : *w.enemy;
        // Starts with the animation on show before the first event. An event at 0 gets no watched
        // frames ahead of it, so without this entry the opening "Idle" would be missing from the
        // list.
        Names shown{p.sprite()->animation()};
        double now = 0;
        for (const Timed& t : c.events) {
            w.watch(p, t.at - now, shown);
            now = t.at;
            apply(w, p, t.event);
        }
        // Three seconds outlast an attack with a reaction after it, so the list ends in the state
        // the portrait settles in, and a late second answer would be counted too.
        w.watch(p, 3.0, shown);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(w.answers, c.answers);
        EXPECT_FALSE(p.attacking());
    }
}

// A smaller turn speed means a faster battle. The attack is 30 frames at factor 1, so the expected
// count is 30 divided by the factor: 60 at 0.5 and 15 at 2.
TEST(BattlePortrait, SpeedFactorFollowsTheBattleSpeedOnBothPortraits) {
    struct Case {
        double turn_speed;
        double factor;
        int attack_frames;  // 0.5 s of sheet time at this factor
    };
    const Case cases[] = {
        {.turn_speed = 1.0, .factor = 0.5, .attack_frames = 60},
        {.turn_speed = 0.5, .factor = 1.0, .attack_frames = 30},
        {.turn_speed = 0.1, .factor = 2.0, .attack_frames = 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn_speed);
        EXPECT_EQ(animation_speed_factor(c.turn_speed), c.factor);
        PortraitWorld w;
        w.run.turn_speed = c.turn_speed;
        // The turn speed is written straight into the run here, so the test has to send the signal
        // that makes the portraits read it again.
        w.bus.battle_speed_changed.emit();
        EXPECT_EQ(w.hero->sprite()->speed_scale(), c.factor);
        EXPECT_EQ(w.enemy->sprite()->speed_scale(), c.factor);
        w.hero->attack_animation(true);
        int frames = 0;
        // The limit of 200 frames is well above the slowest case of 60. If the answer never comes,
        // the test fails on the count instead of running forever.
        while (w.answers == 0 && frames < 200) {
            w.driver->step();
            ++frames;
        }
        EXPECT_EQ(frames, c.attack_frames);
    }
    // A turn speed without a factor gives an empty result, not a nearby factor, so callers must
    // handle the empty case.
    EXPECT_EQ(animation_speed_factor(0.3), std::nullopt);
}

// The new speed applies to the rest of the running attack. 15 of its 30 frames are played at 1x,
// and at 2x the other 15 take 7.5 steps: after 7 steps 29 are done and there is no answer yet,
// after 9 the attack is over.
TEST(BattlePortrait, ASpeedChangeMidAttackChangesBothAtOnce) {
    PortraitWorld w;
    w.enemy->attack_animation(false);
    w.driver->step(15);  // half of the attack at 1x
    w.run.set_game_speed(GlobalEnums::SpeedOptions::INCREASE);
    EXPECT_EQ(w.hero->sprite()->speed_scale(), 2.0);
    EXPECT_EQ(w.enemy->sprite()->speed_scale(), 2.0);
    w.driver->step(7);
    EXPECT_EQ(w.answers, 0);
    w.driver->step(2);
    EXPECT_EQ(w.answers, 1);
}

TEST(BattlePortrait, AurasFlashOnTheTargetOfEachProcessedEffect) {
    struct Case {
        const char* name;
        bool on_hero;
        QueuedEffect effect;
        const char* aura;
        const char* sound;
    };
    const Case cases[] = {
        {"a bad effect on the hero",
         true,
         {.type = GlobalEnums::CombatEffect::BLEED_DAMAGE, .amount = 1, .is_bad = true},
         "down",
         "power_down"},
        {"a heal on the enemy", false, {.type = GlobalEnums::CombatEffect::HEAL_HP, .amount = 2}, "up", "power_up"},
        {"an information effect with no change",
         true,
         {.type = GlobalEnums::CombatEffect::INFO_ONLY, .source_name = "Critical Hit!"},
         "up",
         "power_up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortraitWorld w;
        auto& audio = dynamic_cast<RecordingAudio&>(w.game.audio());
        BattlePortrait& target = c.on_hero ? *w.hero : *w.enemy;
        BattlePortrait& other = c.on_hero ? *w.enemy : *w.hero;
        // The table can't hold the target, since the characters are made anew with each world. The
        // effect is copied and pointed at this world's character.
        QueuedEffect effect = c.effect;
        effect.target = target.character().get();
        // Drops whatever was played during setup, so that the single call expected below can only
        // come from the effect.
        audio.clear_calls();
        // Emits the signal directly, past the queue, so the flash can be checked at once without
        // stepping through the queue's own timing.
        w.game.effect_queue().effect_processed.emit(effect);
        for (eng::AnimatedSprite* aura : {target.aura_front(), target.aura_back()}) {
            EXPECT_TRUE(aura->is_visible());
            EXPECT_EQ(aura->animation(), c.aura);
        }
        EXPECT_FALSE(other.aura_front()->is_visible());
        // Both portraits hear the signal, so exactly one call also shows that the one not targeted
        // stays silent. ASSERT guards the index in the next line.
        ASSERT_EQ(audio.calls().size(), 1u);
        EXPECT_EQ(audio.calls()[0].args, c.sound);
        w.driver->run_for(1.0);
        EXPECT_FALSE(target.aura_front()->is_visible()) << "the flash ends";
    }
}

TEST(BattlePortrait, ConditionOverlaysShowWhileTheirConditionHasStacks) {
    PortraitWorld w;
    w.run.hero->add_condition(make_condition("Ward", 2));
    w.run.hero->add_condition(make_condition("Exposed", 1));
    w.run.enemy->add_condition(make_condition("Bleed", 3));
    w.driver->step();
    // Lists the conditions whose overlay is visible and checks on the way that the front and back
    // halves agree. It uses EXPECT because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    auto shown = [](const BattlePortrait& p) {
        Names names;
        for (const auto& overlay : p.condition_overlays()) {
            EXPECT_EQ(overlay.front->is_visible(), overlay.back->is_visible());
            if (overlay.front->is_visible()) names.emplace_back(overlay.condition);
        }
        return names;
    };
    // The hero has a stack of "Exposed" as well, yet it is not listed: a condition without an
    // overlay must not disturb the others.
    EXPECT_EQ(shown(*w.hero), Names{"Ward"});
    EXPECT_EQ(shown(*w.enemy), Names{"Bleed"});
    // The stacks are set to zero on the condition itself, with no removal and no signal. One step
    // is enough to hide the overlay, so it follows the stack count and not just whether the
    // condition was added.
    w.run.hero->get_condition("Ward")->stacks = 0;
    w.driver->step();
    EXPECT_EQ(shown(*w.hero), Names{});
    // Overlay nodes exist whether or not they show: Ward's is hidden by now, and the enemy never
    // had "Weakened". Code may look them up by name at any time.
    EXPECT_NE(w.hero->find_child("ConditionWardFront"), nullptr);
    EXPECT_NE(w.enemy->find_child("ConditionWeakenedBack"), nullptr);
}

TEST(BattlePortrait, OffsetsTurnMarkerAndPlacedNodes) {
    PortraitWorld w;
    w.hero->set_shader_offset_x(0.25);
    w.hero->set_shader_offset_y(-0.5);
    EXPECT_FLOAT_EQ(w.hero->image_material()->get_float("offset_x"), 0.25f);
    EXPECT_FLOAT_EQ(w.hero->image_material()->get_float("offset_y"), -0.5f);
    EXPECT_FLOAT_EQ(w.enemy->image_material()->get_float("offset_x"), 0.0f) << "each portrait has its own";
    // The offsets reach the screen only if the picture draws with the very material the setters
    // write to.
    EXPECT_EQ(w.hero->character_image()->material(), w.hero->image_material());

    EXPECT_FALSE(w.enemy->turn_indicator()->is_enabled());
    w.enemy->enable_turn_indicator(true);
    // No frame is stepped after enabling, so the marker has to be in the tree and ready within the
    // call.
    EXPECT_TRUE(w.enemy->find_child("TurnIndicatorEnabled")->is_ready());
    EXPECT_TRUE(w.enemy->turn_indicator()->is_enabled());
    w.enemy->enable_turn_indicator(false);
    EXPECT_FALSE(w.enemy->turn_indicator()->is_enabled());

    EXPECT_EQ(w.hero->name(), "BattleCharacterHero");
    EXPECT_EQ(w.enemy->name(), "BattleCharacterEnemy");
    EXPECT_EQ(w.driver->tree().get_nodes_in_group(BattlePortrait::COMBAT_SPRITES_GROUP).size(), 2u);
    EXPECT_EQ(w.hero->sprite()->frames()->texture_path(), w.run.hero->stats->combat_sprite_frames);
}

// Every fighter's sheet has the five animations, and a portrait plays its "Attack" once even though
// the sheets, as made, loop every tag.
TEST(BattlePortrait, EveryFighterSheetHasTheFiveAnimations) {
    for (const EnemyKindInfo& kind : enemy_roster()) {
        SCOPED_TRACE(std::string(kind.record));
        PortraitWorld w(kind.kind);
        const eng::SpriteFrames* frames = w.enemy->sprite()->frames();
        ASSERT_NE(frames, nullptr);
        EXPECT_EQ(frames->animation_names(), (Names{"Attack", "Block", "Dead", "Hurt", "Idle"}));
        EXPECT_TRUE(frames->animation("Idle")->loop);
        for (const char* once : {"Attack", "Hurt", "Block", "Dead"})
            EXPECT_FALSE(frames->animation(once)->loop) << once;
        // The sheet loaded by its path still loops "Attack" after the portrait has been built, so
        // the portrait's change to play it once must stay in its own frames.
        EXPECT_TRUE(eng::SpriteFrames::load(w.run.enemy->stats->combat_sprite_frames)->animation("Attack")->loop);
    }
}

TEST(BattlePortraitMends, APortraitWithoutFramesAnswersAtOnce) {
    PortraitWorld w;
    // A character with default stats names no sheet, so there is no "Attack" whose end could give
    // the answer. The portrait must answer inside the call, before any step, or a battle loop
    // waiting for it would stand still.
    auto blank = std::make_shared<Character>();
    blank->stats = std::make_shared<CharacterStats>();
    auto* bare = w.stage->add<BattlePortrait>(w.game, false);
    bare->set_character(blank);
    bare->attack_animation(false);
    EXPECT_EQ(w.answers, 1);
    EXPECT_FALSE(bare->attacking());
}

TEST(BattlePortraitMends, APortraitFreedMidAttackReleasesTheWaitingSide) {
    PortraitWorld w;
    w.enemy->attack_animation(false);
    w.driver->step(5);
    w.enemy->queue_free();
    // The node is freed in this step, so w.enemy dangles from here on and must not be used. The
    // later 60 steps are twice the length of a full attack and show that the answer isn't sent
    // again.
    w.driver->step();
    EXPECT_EQ(w.answers, 0) << "the answer comes the frame after";
    w.driver->step();
    EXPECT_EQ(w.answers, 1);
    w.driver->step(60);
    EXPECT_EQ(w.answers, 1);
}

// An enemy ability that hurts the hero is shown on the hero's side.
TEST(BattlePortraitMends, AnAbilityHitShowsOnItsTargetsSide) {
    struct Case {
        const char* name;
        bool on_hero;
        BattleManager::BattleState state;
        bool hero_attacks;
        bool enemy_attacks;
    };
    // In a turn, the side whose turn it is plays its attack along with the ability. Outside a turn
    // nobody attacks and the target just reacts, which is why the last case expects both flags
    // false.
    const Case cases[] = {
        {"an enemy ability on the hero in the enemy's turn", true, BattleManager::BattleState::ENEMY_TURN, false, true},
        {"a hero ability on the enemy in the hero's turn", false, BattleManager::BattleState::HERO_TURN, true, false},
        {"a hero ability on the enemy outside a turn", false, BattleManager::BattleState::PRE_BATTLE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortraitWorld w;
        BattlePortrait& target = c.on_hero ? *w.hero : *w.enemy;
        BattlePortrait& other = c.on_hero ? *w.enemy : *w.hero;
        w.bus.ability_dealt_damage.connect([&](const AttackResult& r) { w.presenter->ability_hit(r, c.state); },
                                           &w.token);
        w.game.effect_queue().queue_effect(
            {.type = GlobalEnums::CombatEffect::DEAL_DAMAGE, .target = target.character().get(), .amount = 2});
        // Either reaction counts, as this test is about the side that is hit and not about how
        // much its armor takes.
        auto reacts = [](const BattlePortrait& p) {
            return p.sprite()->animation() == "Hurt" || p.sprite()->animation() == "Block";
        };
        ASSERT_TRUE(w.driver->run_until([&] { return reacts(target); }, 3.0));
        EXPECT_FALSE(reacts(other));
        // The reaction starts 0.1 s into a 0.5 s attack, so at the moment it is first seen the
        // attacker is still busy.
        EXPECT_EQ(w.hero->attacking(), c.hero_attacks);
        EXPECT_EQ(w.enemy->attacking(), c.enemy_attacks);
        ASSERT_NE(w.texts->shown(c.on_hero), nullptr);
        EXPECT_EQ(w.texts->shown(!c.on_hero), nullptr);
    }
}

// Whole battles with the portraits answering the loop: every strike the loop waits for is answered
// by the attacker's "Attack", and the loser's corpse shows.
TEST(BattlePortrait, WholeBattlesArePacedByTheAttacks) {
    for (const double speed : {1.0, 0.5, 0.1}) {
        SCOPED_TRACE(speed);
        PortraitWorld w;
        w.run.turn_speed = speed;
        w.bus.battle_speed_changed.emit();
        int strikes = 0;
        auto* battle = w.stage->add<BattleManager>(w.game);
        // The signals name the side that was hit, so enemy_hurt is a strike by the hero and
        // hero_hurt one by the enemy. Each handler counts one strike and has the presenter start
        // the attack whose end answers it.
        battle->enemy_hurt.connect(
            [&](const AttackResult& r) {
                ++strikes;
                w.presenter->hero_strike(r, battle->battle_state);
            },
            &w.token);
        battle->hero_hurt.connect(
            [&](const AttackResult& r) {
                ++strikes;
                w.presenter->enemy_strike(r);
            },
            &w.token);
        bool finished = false;
        bool hero_won = false;
        battle->battle_finished.connect(
            [&] {
                finished = true;
                hero_won = battle->result() == BattleManager::Result::VICTORY;
            },
            &w.token);
        // The run is put into the battle state before the first round starts. The test starts just
        // this one round; the loop then goes on by itself as the driver steps.
        w.run.state.set_current_state(GameState::State::BATTLE);
        (void)battle->start_new_round();
        ASSERT_TRUE(w.driver->run_until([&] { return finished; }, 600.0));
        // Lets the last strike play out before counting. At turn speed 1.0 an attack takes a full
        // second, so the answer and the corpse may come well after battle_finished.
        w.driver->run_for(2.0);
        // Without this, a battle with no strikes would pass the next check as 0 equals 0.
        EXPECT_GT(strikes, 0);
        // The loop did not wait for a strike that killed the hero, yet its attack still ended.
        EXPECT_EQ(w.answers, strikes);
        // Either side may win, so the loser is picked from the result instead of being fixed.
        EXPECT_EQ((hero_won ? w.enemy : w.hero)->sprite()->animation(), "Dead");
        EXPECT_EQ((hero_won ? w.hero : w.enemy)->sprite()->animation(), "Idle");
    }
}
