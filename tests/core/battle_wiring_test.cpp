// The battle loop's wiring, seen through whole battles: a recording ability in each side's bag and
// class items writes every trigger it hears, beside the loop's own events, the effects the queue runs
// and every wait of a quarter second or more, so each trigger shows at its place and in its order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/battle_manager.hpp"
#include "core/combat_fakes.hpp"
#include "core/combat_world.hpp"
#include "core/headless_battle_presenter.hpp"
#include "core/marker_abilities.hpp"

using namespace game;
using game::test::CombatWorld;

namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view HERO = "Hero";
constexpr std::string_view FOE = "Foe";

Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A trigger heard by a side's bag alone, by its bag and class items, or fired on it in full (bag,
// class items, then its conditions pass).
Lines bag(std::string_view side, std::string_view trigger) {
    return {fmt::format("bag {} {}", trigger, side)};
}
Lines items(std::string_view side, std::string_view trigger) {
    return join({bag(side, trigger), {fmt::format("class {} {}", trigger, side)}});
}
Lines fired(std::string_view side, std::string_view trigger) {
    return join({items(side, trigger), {fmt::format("conditions {}", side)}});
}

// A blow of 1 that reaches the health of a side without armor; the first that takes it to half.
Lines blow(std::string_view side, bool battered = false) {
    return join(
        {fired(side, "ON_ANY_HP_LOSS"), fired(side, "ON_HURT"), battered ? fired(side, "ON_BATTERED") : Lines{}});
}

// One hero strike of 1 on the foe, who holds Thorns: the Thorns hurt the hero once the strike is
// over; a strike at the hero's minimum attack may earn the Timekeeper's extra strike.
Lines hero_strike(bool battered, bool mulligan) {
    return join({items(HERO, "PRE_STRIKE"),
                 blow(FOE, battered),
                 {"enemy_hurt 1"},
                 fired(HERO, "ON_STRIKE"),
                 blow(HERO),
                 {"effect Thorns"},
                 mulligan ? Lines{"effect Mulligan"} : Lines{}});
}

Lines foe_strike() {
    return join({items(FOE, "PRE_STRIKE"), blow(HERO), {"hero_hurt 1"}, fired(FOE, "ON_STRIKE")});
}

Lines turn(std::string_view side, Lines after_turn_start = {}) {
    return join({{side == HERO ? "hero_turn" : "enemy_turn", "new_turn"},
                 fired(side, "TURN_START"),
                 after_turn_start,
                 {"wait 0.5s"}});
}

Lines round(int n) {
    return join({{fmt::format("round {}", n)}, fired(HERO, "ROUND_START"), fired(FOE, "ROUND_START")});
}

CharacterStats fighter(int hp, int speed) {
    CharacterStats s;
    s.max_hp = hp;
    s.current_hp = hp;
    s.min_attack = 1;
    s.max_attack = 1;
    s.speed = speed;
    s.strikes = 1;
    return s;
}

struct WiringWorld : CombatWorld {
    static constexpr double MARKED_WAIT = 0.25;  // shorter gaps (frames, effect pauses) go unmarked

    std::shared_ptr<Character> hero;
    std::shared_ptr<Character> foe;
    Lines log;
    std::vector<int> frame_of;  // the frame each log entry was written in
    int frame = 0;
    eng::Object token;

    WiringWorld(int hero_speed, int foe_speed) {
        queue.effect_delay = 0.05;  // effect pauses stay well below the marked waits
        hero = make_fighter(fighter(20, hero_speed), true);
        CharacterStats foe_stats = fighter(3, foe_speed);
        foe_stats.name = std::string(FOE);
        foe = make_fighter(foe_stats);
        for (Character* side : {hero.get(), foe.get()}) {
            game::test::add_item(*side->inventory, "recorder")
                ->abilities.push_back(game::test::recording_ability("bag", &log));
            game::test::add_item(*side->class_inventory, "class recorder")
                ->abilities.push_back(game::test::recording_ability("class", &log));
        }
        // The Timekeeper earns an extra strike at the minimum attack, which every strike rolls here.
        auto timekeeper = game::test::add_item(*hero->inventory, std::string(BattleManager::TIMEKEEPER_ITEM));
        auto mulligan = std::make_shared<MulliganAbility>();
        mulligan->proc_chances.assign(Ability::LEVEL_COUNT, 1.0);
        mulligan->set_level(1);
        timekeeper->abilities.push_back(mulligan);
        hero->calc_modified_stats();
        foe->calc_modified_stats();
        manager.enemy = foe;

        bus.battle_started.connect([this] { log.push_back("battle_started"); }, &token);
        // Battle setup clears conditions; the foe's Thorns come right after it.
        bus.battle_started.connect([this] { foe->add_condition(std::make_shared<ThornsCondition>(1)); }, &token);
        bus.conditions_changed.connect([this](Character* c) { log.push_back("conditions " + c->stats->name); }, &token);
        bus.new_turn_started.connect([this] { log.push_back("new_turn"); }, &token);
        bus.enemy_died.connect([this] { log.push_back("enemy_died"); }, &token);
        bus.enemy_killed.connect([this](GlobalEnums::EnemyID) { log.push_back("enemy_killed"); }, &token);
        queue.effect_processed.connect([this](const QueuedEffect& e) { log.push_back("effect " + e.source_name); },
                                       &token);
    }

    // In total darkness, with the foe's Darkness buff one that changes no figure, so only its place shows.
    void darken() {
        progress.showed_low_light_enemies_warning = true;
        torchlight.add_torchlight(-torchlight.max_torchlight());
        bus.battle_started.connect(
            [this] { foe->setup_torchlight_buff(GlobalEnums::CombatEffect::GAIN_MAX_ATTACK, 0); }, &token);
    }

    // The whole battle; the log then gets a "wait" line wherever a marked wait passed between entries.
    Lines fight() {
        HeadlessBattlePresenter presenter(*game);
        BattleManager* battle = presenter.open();
        battle->round_started.connect([this](int n) { log.push_back(fmt::format("round {}", n)); }, &token);
        battle->hero_turn_start.connect([this] { log.push_back("hero_turn"); }, &token);
        battle->enemy_turn_start.connect([this] { log.push_back("enemy_turn"); }, &token);
        battle->enemy_hurt.connect(
            [this](const AttackResult& r) { log.push_back(fmt::format("enemy_hurt {}", r.info.net_damage)); }, &token);
        battle->hero_hurt.connect(
            [this](const AttackResult& r) { log.push_back(fmt::format("hero_hurt {}", r.info.net_damage)); }, &token);
        battle->battle_finished.connect([this] { log.push_back("battle_finished"); }, &token);
        stamp();
        for (int i = 0; i < 20000 && !presenter.finished(); ++i) {
            step_frames(1);
            ++frame;
            stamp();
        }
        EXPECT_TRUE(presenter.finished());
        return with_waits();
    }

private:
    void stamp() {
        while (frame_of.size() < log.size()) frame_of.push_back(frame);
    }

    Lines with_waits() const {
        Lines out;
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (i > 0) {
                const double gap = (frame_of[i] - frame_of[i - 1]) * FRAME;
                if (gap >= MARKED_WAIT) out.push_back(fmt::format("wait {:.1f}s", std::floor(gap * 10.0) / 10.0));
            }
            out.push_back(log[i]);
        }
        return out;
    }
};

// The hero is faster, so it opens each round and takes the speed advantage; its first strike earns
// the one extra strike of the turn; the foe's Thorns answer every hero strike after it; the kill
// fires the hero's ON_KILL; the light keeps the foe's Darkness away.
TEST(BattleWiring, AFasterHerosWholeBattleInTheLight) {
    WiringWorld w(5, 1);
    const Lines expected = join({
        {"battle_started", "conditions Foe"},
        fired(HERO, "BATTLE_START"),
        fired(FOE, "BATTLE_START"),
        items(HERO, "ON_SPEED_ADV"),
        round(1),
        turn(HERO),
        hero_strike(false, true),
        hero_strike(true, false),  // the extra strike; the Timekeeper gives no second one this turn
        turn(FOE),
        foe_strike(),
        round(2),
        turn(HERO),
        hero_strike(false, true),  // the kill: its extra strike is never struck
        {"enemy_died"},
        fired(HERO, "ON_KILL"),
        {"enemy_killed", "wait 0.5s", "battle_finished"},
    });
    EXPECT_EQ(w.fight(), expected);
}

// On equal speeds the foe moves first and takes the speed advantage with its bag alone; in the dark
// its Darkness buff comes after its turn-start triggers and before the turn's wait.
TEST(BattleWiring, EqualSpeedsInTheDark) {
    WiringWorld w(2, 2);
    w.darken();
    const Lines opening = join({
        {"battle_started", "conditions Foe"},
        fired(HERO, "BATTLE_START"),
        fired(FOE, "BATTLE_START"),
        bag(FOE, "ON_SPEED_ADV"),
        round(1),
        turn(FOE, {"conditions Foe", "effect Darkness"}),  // a battle buff shows among the conditions
        foe_strike(),
        turn(HERO),  // the hero has no Darkness buff
        hero_strike(false, true),
    });
    const Lines log = w.fight();
    ASSERT_GE(log.size(), opening.size());
    EXPECT_EQ(Lines(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(opening.size())), opening);
}

}  // namespace
