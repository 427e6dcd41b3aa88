#pragma once
// A headless game with the run's hero and a goblin, the two battle portraits on a stage, the two
// floater boxes with their spawner, and the strike presenter the battle screen uses; every
// attack_animation_finished is counted. The texts read in English.
#include <memory>
#include <string>
#include <vector>

#include "core/enemy_roster.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "engine/containers.hpp"
#include "engine/translation.hpp"
#include "hud/combat_text/combat_text_spawner.hpp"
#include "hud/portraits/battle_portrait.hpp"
#include "hud/portraits/strike_presenter.hpp"
#include "support/game_driver.hpp"

namespace hud_test {

struct PortraitWorld {
    std::unique_ptr<testing_support::GameDriver> driver = testing_support::GameDriver::with_game();
    game::Game& game = driver->game();
    game::GameManager& run = game.game_manager();
    game::SignalBus& bus = game.signal_bus();
    eng::Control* stage = driver->root()->add<eng::Control>("Stage");
    eng::VBoxContainer* hero_box = stage->add<eng::VBoxContainer>("HeroFloaterVBox");
    eng::VBoxContainer* enemy_box = stage->add<eng::VBoxContainer>("EnemyFloaterVBox");
    game::CombatTextSpawner* texts = stage->add<game::CombatTextSpawner>(run, *hero_box, *enemy_box);
    game::BattlePortrait* hero = nullptr;
    game::BattlePortrait* enemy = nullptr;
    std::unique_ptr<game::StrikePresenter> presenter;
    int answers = 0;  // attack_animation_finished so far
    eng::Object token;

    explicit PortraitWorld(game::EnemyKind kind = game::EnemyKind::GOBLIN) {
        eng::TranslationService::global().set_locale("en");  // whatever an earlier game chose
        run.set_hero();
        run.enemy = game::make_enemy(game.resources(), kind);
        run.hero->calc_modified_stats();
        run.enemy->calc_modified_stats();
        hero = stage->add<game::BattlePortrait>(game, true);
        enemy = stage->add<game::BattlePortrait>(game, false);
        hero->set_character(run.hero);
        enemy->set_character(run.enemy);
        presenter = std::make_unique<game::StrikePresenter>(game.audio(), *hero, *enemy, *texts);
        bus.attack_animation_finished.connect([this] { ++answers; }, &token);
        driver->step();
    }
    ~PortraitWorld() { driver->root()->remove_child(stage); }

    // Steps `seconds`, writing down each animation `portrait` shows as it changes.
    void watch(game::BattlePortrait& portrait, double seconds, std::vector<std::string>& shown) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            const std::string& now = portrait.sprite()->animation();
            if (shown.empty() || shown.back() != now) shown.push_back(now);
            driver->step();
        }
    }
};

}  // namespace hud_test
