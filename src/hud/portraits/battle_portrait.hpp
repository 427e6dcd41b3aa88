#pragma once
// One combatant's picture on the battle screen: its sprite playing "Idle", "Attack", "Hurt", "Block"
// and "Dead", two auras that flash when an effect reaches it, front and back overlays for the four
// visible conditions, and the turn marker. The attacking portrait answers the battle loop: the end of
// its "Attack" emits SignalBus.attack_animation_finished, so the portraits set the pace of a fight.
//
// The battle screen makes two, BattlePortrait(game, true) and BattlePortrait(game, false), places them
// and hands each its character; it starts strikes and hit reactions through StrikePresenter.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/control.hpp"
#include "engine/material.hpp"
#include "engine/signal.hpp"
#include "engine/sprite.hpp"
#include "engine/task.hpp"

namespace game {

class Character;
class Game;
class SignalBus;
class TurnIndicator;
struct AttackResult;
struct QueuedEffect;

// The playback speed factor of the portraits for a battle speed (GameManager.turn_speed): 1.0 gives
// 0.5, 0.5 gives 1.0, 0.1 gives 2.0; nullopt for any other value.
std::optional<double> animation_speed_factor(double turn_speed);

class BattlePortrait : public eng::Control {
public:
    // The five animations of a combat sheet.
    static constexpr std::string_view IDLE = "Idle";
    static constexpr std::string_view ATTACK = "Attack";
    static constexpr std::string_view HURT = "Hurt";
    static constexpr std::string_view BLOCK = "Block";
    static constexpr std::string_view DEAD = "Dead";
    static constexpr const char* COMBAT_SPRITES_GROUP = "combat_sprites";
    static constexpr double HIT_REACTION_DELAY = 0.1;  // seconds from the strike to the flinch

    // ---- layout: the marker over the picture; a combat sheet's frame is 27x21 at 8x
    static constexpr eng::Vec2 PICTURE_SIZE{216, 168};
    static constexpr float MARKER_GAP = 6;
    static constexpr eng::Vec2 SIZE{PICTURE_SIZE.x, 42 + MARKER_GAP + PICTURE_SIZE.y};

    static constexpr const char* AURA_FRONT_PICTURE = "UI/BattleScene/aura_front.png";
    static constexpr const char* AURA_BACK_PICTURE = "UI/BattleScene/aura_back.png";

    // One visible condition and its two overlays.
    struct ConditionOverlay {
        std::string_view condition;  // "Bleed", "Ward", "Thorns", "Weakened"
        eng::AnimatedSprite* front = nullptr;
        eng::AnimatedSprite* back = nullptr;
    };

    // Named "BattleCharacterHero" or "BattleCharacterEnemy".
    BattlePortrait(Game& game, bool is_hero);
    ~BattlePortrait() override;
    const char* type_name() const override { return "BattlePortrait"; }

    bool is_hero() const { return is_hero_; }

    // Stores the record, gives the sprite its stats.combat_sprite_frames and plays "Idle"; null is
    // ignored. The sheet's "Idle" loops and the other four play once, whatever the sheet says.
    void set_character(std::shared_ptr<Character> character);
    const std::shared_ptr<Character>& character() const { return character_; }

    // Starts this portrait's attack (ignored by the enemy's portrait when `hero` is true): the held
    // animation is dropped and "Attack" plays. When "Attack" cannot play (no sheet, or the corpse is
    // shown) the answer to the loop is given at once, so the loop never waits for nothing.
    void attack_animation(bool hero);
    // Starts the hit reaction (ignored by the enemy's portrait when `hero` is true): "Block" when armor
    // absorbed any of it, else "Hurt", 0.1 s later, unless dead by then; held while "Attack" plays.
    void was_hit_animation(bool hero, const AttackResult& result);
    void enable_turn_indicator(bool state);
    // For an effect aimed at this portrait's character: "down" on both auras with power_down when it
    // is bad, else "up" with power_up.
    void display_aura(const QueuedEffect& effect);
    // Every combat sprite (both portraits) to the factor of GameManager.turn_speed.
    void set_animation_speed();
    void set_shader_offset_x(double value);
    void set_shader_offset_y(double value);

    // ---- state
    bool dead = false;
    bool attacking() const { return attacking_; }
    const std::string& pending_anim() const { return pending_anim_; }

    // ---- placed nodes
    eng::AnimatedSprite* sprite() const { return sprite_; }
    eng::Control* character_image() const { return character_image_; }
    const std::shared_ptr<eng::Material>& image_material() const { return image_material_; }
    eng::AnimatedSprite* aura_front() const { return aura_front_; }
    eng::AnimatedSprite* aura_back() const { return aura_back_; }
    const std::array<ConditionOverlay, 4>& condition_overlays() const { return overlays_; }
    TurnIndicator* turn_indicator() const { return turn_indicator_; }

protected:
    void ready() override;
    void process(double delta) override;
    void exit_tree() override;

private:
    eng::AnimatedSprite* add_overlay(std::string name, std::shared_ptr<const eng::SpriteFrames> frames);
    bool play(std::string_view animation);
    eng::Task<> hit_reaction(std::string animation);
    void on_sprite_animation_finished();
    void on_died();
    void play_aura(std::string_view animation);
    void show_conditions();

    Game& game_;
    SignalBus& bus_;
    const bool is_hero_;
    std::shared_ptr<Character> character_;
    bool attacking_ = false;
    std::string pending_anim_;
    // Connected while the bus stands: a portrait leaving during the game's own teardown finds it gone.
    eng::Connection bus_link_;

    eng::Control* character_image_ = nullptr;
    std::shared_ptr<eng::Material> image_material_;
    eng::AnimatedSprite* sprite_ = nullptr;
    eng::AnimatedSprite* aura_front_ = nullptr;
    eng::AnimatedSprite* aura_back_ = nullptr;
    std::array<ConditionOverlay, 4> overlays_;
    TurnIndicator* turn_indicator_ = nullptr;
};

}  // namespace game
