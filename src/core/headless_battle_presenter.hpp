#pragma once
// The battle screen's part of a battle without a screen: it hands the manager the run's fighters by
// adding it to the tree, starts the first round once the opening is over, answers every strike's hurt
// event with attack_animation_finished at once, and on the end follows the road the manager took:
// the state back to EXPLORE and the bus battle_finished after a victory or a stalemate, the death
// sequence after a death. Tests and tools run whole battles through it.
#include <memory>

#include "core/battle_manager.hpp"
#include "engine/object.hpp"
#include "engine/task.hpp"

namespace game {

class Game;

class HeadlessBattlePresenter : public eng::Object {
public:
    explicit HeadlessBattlePresenter(Game& game);
    ~HeadlessBattlePresenter() override;

    // Opens a battle between GameManager.hero and GameManager.enemy under `parent` (the tree's root
    // when null). The manager is owned by the tree; it frees itself after a victory or a stalemate and
    // is freed by close() (or with the presenter) after a death.
    BattleManager* open(eng::Node* parent = nullptr);

    // The manager while it lives; null once it has been freed.
    BattleManager* manager() const { return manager_life_.expired() ? nullptr : manager_; }
    // The screen goes: a manager still alive (after a death) is freed at the end of the frame.
    void close();
    bool finished() const { return finished_; }
    BattleManager::Result result() const { return result_; }
    int rounds() const { return rounds_; }

private:
    eng::Task<> first_round();
    void on_finished();

    Game& game_;
    BattleManager* manager_ = nullptr;
    std::weak_ptr<void> manager_life_;
    bool finished_ = false;
    BattleManager::Result result_ = BattleManager::Result::NONE;
    int rounds_ = 0;
};

// Runs one battle between the run's hero and enemy to its end on the game's tree, stepping frames of
// `frame_seconds`. Returns the road taken; NONE if it did not end within `max_frames`.
BattleManager::Result run_headless_battle(Game& game, double frame_seconds = 1.0 / 60.0, int max_frames = 2'000'000);

}  // namespace game
