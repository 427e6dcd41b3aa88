#pragma once
// The main game screen on a standing floor with the sounds recorded, and the run's enemy fought on
// the battle screen the way the enemy actor's handshake opens it: PRE_BATTLE, then
// begin_battle_against.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/enemy_roster.hpp"
#include "core/resource_cache.hpp"
#include "core/services/audio_service.hpp"
#include "dungeon/screen_world.hpp"
#include "engine/canvas.hpp"
#include "hud/battle/battle_screen.hpp"

namespace hud_test {

struct BattleWorld : dungeon_test::ScreenWorld {
    BattleWorld() : ScreenWorld({}, {.recording_audio = true}) { EXPECT_TRUE(into_dungeon()); }

    game::RecordingAudio& recorded_audio() { return dynamic_cast<game::RecordingAudio&>(game().audio()); }
    // How often the sound slot was played so far.
    std::size_t sounds(std::string_view slot) {
        const std::string call = "play_sfx(" + std::string(slot) + ")";
        std::size_t n = 0;
        for (const auto& c : recorded_audio().calls()) n += c.name + "(" + c.args + ")" == call;
        return n;
    }

    // The run's enemy: a roster kind as the floor makes it.
    game::Character& set_enemy(game::EnemyKind kind = game::EnemyKind::GOBLIN) {
        manager().enemy = game::make_enemy(game().resources(), kind);
        manager().enemy->calc_modified_stats();
        return *manager().enemy;
    }
    // Gives the fighter a record of its own with these changes (the kind's record stays as it is).
    template <class Change>
    static void restat(game::Character& fighter, Change change) {
        fighter.stats = std::make_shared<game::CharacterStats>(*fighter.stats);
        change(*fighter.stats);
        fighter.calc_modified_stats();
    }
    // An enemy that falls to the first blow, or one that cannot fall in the time a test looks.
    game::Character& set_frail_enemy() {
        game::Character& e = set_enemy();
        restat(e, [](game::CharacterStats& s) { s.max_hp = s.current_hp = 1; });
        return e;
    }
    game::Character& set_sturdy_enemy() {
        game::Character& e = set_enemy();
        restat(e, [](game::CharacterStats& s) { s.max_hp = s.current_hp = 5000; });
        return e;
    }

    // The enemy actor's handshake ends in this.
    game::BattleScreen* open_battle() {
        manager().state.set_current_state(game::GameState::State::PRE_BATTLE);
        bus().begin_battle_against.emit(manager().enemy.get());
        return battle_screen();
    }
    // The battle screen in the battle layer; null once it has gone.
    game::BattleScreen* battle_screen() {
        for (const auto& child : screen()->battle_layer()->children())
            if (!child->is_queued_for_deletion())
                if (auto* b = dynamic_cast<game::BattleScreen*>(child.get())) return b;
        return nullptr;
    }
    bool until_screen_gone(double timeout = 600.0) {
        return driver->run_until([&] { return screen()->battle_layer()->child_count() == 0; }, timeout);
    }
};

}  // namespace hud_test
