/*
 * Drives one battle from opening to result by wiring the manager's signals to the game's signal
 * bus and copying its outcome into the presenter. The tree owns the manager, so the presenter
 * keeps a raw pointer paired with a life token and asks manager() wherever the manager may be
 * gone. The order of use is open(), frames of the tree until finished(), then close().
 */
#include "core/headless_battle_presenter.hpp"

#include "core/character.hpp"
#include "core/effect_queue.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "engine/scene_tree.hpp"

namespace game {

HeadlessBattlePresenter::HeadlessBattlePresenter(Game& game) : game_(game) {}

HeadlessBattlePresenter::~HeadlessBattlePresenter() {
    close();
}

void HeadlessBattlePresenter::close() {
    // After a death the manager goes with its screen; a won battle's manager has freed itself.
    if (BattleManager* battle = manager()) battle->queue_free();
    // The destructor calls close() again after an explicit one; with the token reset, manager() is
    // null by then and nothing is freed twice.
    manager_ = nullptr;
    manager_life_.reset();
}

BattleManager* HeadlessBattlePresenter::open(eng::Node* parent) {
    if (!parent) parent = game_.tree().root();
    finished_ = false;
    result_ = BattleManager::Result::NONE;
    rounds_ = 0;
    auto owned = std::make_unique<BattleManager>(game_);
    BattleManager* battle = owned.get();
    // The pointer, the token and the connections must be in place before add_child, which takes
    // `owned` away and starts the opening.
    manager_ = battle;
    manager_life_ = battle->life_token();
    SignalBus& bus = game_.signal_bus();
    battle->enemy_hurt.connect([&bus](const AttackResult&) { bus.attack_animation_finished.emit(); }, this);
    battle->hero_hurt.connect([&bus](const AttackResult&) { bus.attack_animation_finished.emit(); }, this);
    battle->battle_started.connect([&bus] { bus.battle_started.emit(); }, this);
    battle->round_started.connect([this](int n) { rounds_ = n; }, this);
    battle->battle_finished.connect([this] { on_finished(); }, this);
    parent->add_child(std::move(owned));  // the opening begins here
    if (auto& enemy = game_.game_manager().enemy) enemy->hard_reset();
    game_.game_manager().state.set_current_state(GameState::State::BATTLE);
    (void)first_round();
    return battle;
}

eng::Task<> HeadlessBattlePresenter::first_round() {
    BattleManager* battle = manager_;
    co_await game_.effect_queue().drain();
    // While the drain was awaited the battle may have been freed, replaced by another open() or
    // finished; no round may start on it then.
    if (battle != manager() || finished_) co_return;
    co_await battle->start_new_round();
}

void HeadlessBattlePresenter::on_finished() {
    finished_ = true;
    result_ = manager_->result();  // the manager's own road, whatever listeners did meanwhile
    if (result_ == BattleManager::Result::DEATH) {
        game_.signal_bus().begin_player_death_sequence.emit();
        return;
    }
    game_.game_manager().state.set_current_state(GameState::State::EXPLORE);
    game_.signal_bus().battle_finished.emit();
}

BattleManager::Result run_headless_battle(Game& game, double frame_seconds, int max_frames) {
    HeadlessBattlePresenter presenter(game);
    presenter.open();
    for (int i = 0; i < max_frames && !presenter.finished(); ++i) game.tree().step(frame_seconds);
    const auto result = presenter.result();
    presenter.close();
    game.tree().step(frame_seconds);  // lets the finished manager go
    return result;
}

}  // namespace game
