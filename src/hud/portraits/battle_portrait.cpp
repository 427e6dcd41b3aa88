/*
 * Draws one fighter as a stack of sprites and keeps the battle loop in step with its attack. An
 * attack sets attacking_; hit reactions and death that arrive meanwhile wait in pending_anim_, a
 * single slot where the latest wins, until the finished signal of the sprite plays the held
 * animation and answers the loop. An attack that cannot start or is cut short by leaving the tree
 * is answered too. Condition overlays are refreshed on each process call, while auras react to
 * processed effects.
 */
#include "hud/portraits/battle_portrait.hpp"

#include <utility>

#include "core/attack.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/condition.hpp"
#include "core/effect_queue.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/scene_tree.hpp"
#include "hud/portraits/turn_indicator.hpp"

namespace game {

namespace {

constexpr eng::Vec2 PICTURE_CENTRE{BattlePortrait::PICTURE_SIZE.x / 2, BattlePortrait::PICTURE_SIZE.y / 2};

struct OverlayRow {
    std::string_view condition;
    const char* node;     // the overlays are named Condition<node>Front and Condition<node>Back
    const char* picture;  // UI/BattleScene/condition_<picture>_front.png and _back.png
};
// The row number is also the index into overlays_, so this table and that array must keep the same
// length.
constexpr std::array<OverlayRow, 4> OVERLAY_ROWS{{
    {condition_names::BLEED, "Bleed", "bleed"},
    {condition_names::WARD, "Ward", "ward"},
    {condition_names::THORNS, "Thorns", "thorns"},
    {condition_names::WEAKENED, "Weakened", "weakened"},
}};

// A sheet of our own whose named animations play once: a sheet that loops "Attack" would never
// end it, and the loop waiting for that end would wait for ever.
std::shared_ptr<const eng::SpriteFrames> frames_playing_once(const std::string& path,
                                                             std::initializer_list<std::string_view> once) {
    // The loaded sheet is copied before its loop flags change, so the change stays with this
    // portrait's copy.
    auto own = std::make_shared<eng::SpriteFrames>(*eng::SpriteFrames::load(path));
    for (std::string_view name : once) own->set_loop(std::string(name), false);
    return own;
}

// The answer to a loop whose attacking portrait went away mid-attack. It comes a frame later: a
// portrait freed with its battle screen takes the loop along, and that loop must not run on. The
// run holder owns the wait, so a game that ends within that frame takes it along too.
eng::Task<> answer_next_frame(GameManager& /*owner*/, SignalBus& bus) {
    co_await eng::next_frame();
    bus.attack_animation_finished.emit();
}

}  // namespace

std::optional<double> animation_speed_factor(double turn_speed) {
    // The comparisons are exact: a speed such as 0.25 matches none of them, and
    // set_animation_speed then leaves the sprites as they are.
    if (turn_speed == 1.0) return 0.5;
    if (turn_speed == 0.5) return 1.0;
    if (turn_speed == 0.1) return 2.0;
    return std::nullopt;
}

BattlePortrait::BattlePortrait(Game& game, bool is_hero)
    : Control(is_hero ? "BattleCharacterHero" : "BattleCharacterEnemy"),
      game_(game),
      bus_(game.signal_bus()),
      is_hero_(is_hero) {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_mouse_filter(eng::MouseFilter::IGNORE);

    turn_indicator_ = add<TurnIndicator>();
    // Centres the marker over the picture: (216 - 54) / 2 = 81. The picture itself starts below
    // it, at y = 42 + 6 = 48.
    turn_indicator_->set_position({(SIZE.x - TurnIndicator::SIZE.x) / 2, 0});

    character_image_ = add<eng::Control>("CharacterImage");
    character_image_->set_mouse_filter(eng::MouseFilter::IGNORE);
    character_image_->set_position({0, TurnIndicator::SIZE.y + MARKER_GAP});
    character_image_->set_size(PICTURE_SIZE);
    // Each portrait has a material of its own, so one's offsets never move the other.
    image_material_ = std::make_shared<eng::Material>();
    image_material_->set_parameter("offset_x", 0.0);
    image_material_->set_parameter("offset_y", 0.0);
    character_image_->set_material(image_material_);

    // Drawn in this order: back aura, back overlays, the fighter, front overlays, front aura.
    aura_back_ = add_overlay("AuraBack", frames_playing_once(AURA_BACK_PICTURE, {"up", "down"}));
    for (std::size_t i = 0; i < OVERLAY_ROWS.size(); ++i) {
        const OverlayRow& row = OVERLAY_ROWS[i];
        overlays_[i].condition = row.condition;
        overlays_[i].back =
            add_overlay(std::string("Condition") + row.node + "Back",
                        eng::SpriteFrames::load(std::string("UI/BattleScene/condition_") + row.picture + "_back.png"));
    }
    sprite_ = character_image_->add<eng::AnimatedSprite>("AnimatedSprite");
    sprite_->set_position(PICTURE_CENTRE);
    sprite_->add_to_group(COMBAT_SPRITES_GROUP);
    for (std::size_t i = 0; i < OVERLAY_ROWS.size(); ++i) {
        const OverlayRow& row = OVERLAY_ROWS[i];
        overlays_[i].front =
            add_overlay(std::string("Condition") + row.node + "Front",
                        eng::SpriteFrames::load(std::string("UI/BattleScene/condition_") + row.picture + "_front.png"));
    }
    aura_front_ = add_overlay("AuraFront", frames_playing_once(AURA_FRONT_PICTURE, {"up", "down"}));
    // An aura hides itself when its flash ends, which is why its "up" and "down" must not loop: a
    // looping flash would stay on screen.
    for (eng::AnimatedSprite* aura : {aura_back_, aura_front_})
        aura->animation_finished.connect([aura] { aura->hide(); }, this);
    sprite_->animation_finished.connect([this] { on_sprite_animation_finished(); }, this);
}

BattlePortrait::~BattlePortrait() = default;

eng::AnimatedSprite* BattlePortrait::add_overlay(std::string name, std::shared_ptr<const eng::SpriteFrames> frames) {
    auto* overlay = character_image_->add<eng::AnimatedSprite>(std::move(name));
    overlay->set_position(PICTURE_CENTRE);
    overlay->set_frames(std::move(frames));
    overlay->hide();
    return overlay;
}

void BattlePortrait::ready() {
    for (const ConditionOverlay& overlay : overlays_) {
        // The overlays start playing while hidden; from here on show_conditions only switches
        // their visibility.
        overlay.front->play("idle");
        overlay.back->play("idle");
    }
    game_.effect_queue().effect_processed.connect([this](const QueuedEffect& effect) { display_aura(effect); }, this);
    bus_link_ = bus_.battle_speed_changed.connect([this] { set_animation_speed(); }, this);
    (is_hero_ ? bus_.hero_died : bus_.enemy_died).connect([this] { on_died(); }, this);
    // Applies the current battle speed at once, since the signal reports only later changes. It
    // needs the tree for the group lookup, so it cannot run in the constructor.
    set_animation_speed();
}

void BattlePortrait::exit_tree() {
    // Once out of the tree the portrait can no longer be relied on to finish "Attack", so a
    // running attack is answered from here. Clearing attacking_ first keeps a second exit from
    // answering again.
    if (!attacking_) return;
    attacking_ = false;
    pending_anim_.clear();
    if (bus_link_.is_connected()) (void)answer_next_frame(game_.game_manager(), bus_);
}

void BattlePortrait::set_character(std::shared_ptr<Character> character) {
    if (!character) return;
    character_ = std::move(character);
    // Without stats or a sheet path the sprite keeps the frames it had, if there are any, and
    // "Idle" is tried on those.
    if (character_->stats && !character_->stats->combat_sprite_frames.empty())
        sprite_->set_frames(frames_playing_once(character_->stats->combat_sprite_frames, {ATTACK, HURT, BLOCK, DEAD}));
    play(IDLE);
}

bool BattlePortrait::play(std::string_view animation) {
    const eng::SpriteFrames* frames = sprite_->frames();
    const std::string name(animation);
    // The false result matters to attack_animation, which must answer the loop itself when no
    // "Attack" will run.
    if (!frames || !frames->animation(name)) return false;
    sprite_->play(name);
    return true;
}

void BattlePortrait::attack_animation(bool hero) {
    if (!is_hero_ && hero) return;
    // The corpse stays; a held "Dead" is kept too.
    if (dead || !play(ATTACK)) {
        bus_.attack_animation_finished.emit();
        return;
    }
    attacking_ = true;
    pending_anim_.clear();
}

void BattlePortrait::was_hit_animation(bool hero, const AttackResult& result) {
    // A partly blocked hit counts as blocked: with 3 damage absorbed and some getting through,
    // "Block" plays and not "Hurt".
    if (!is_hero_ && hero) return;
    (void)hit_reaction(std::string(result.info.blocked_damage > 0 ? BLOCK : HURT));
}

eng::Task<> BattlePortrait::hit_reaction(std::string animation) {
    co_await eng::wait(HIT_REACTION_DELAY);
    // Death is checked after the delay, not before it, so a blow that kills within that 0.1 s
    // neither covers "Dead" nor replaces it in pending_anim_.
    if (dead) co_return;
    if (attacking_)
        pending_anim_ = std::move(animation);
    else
        play(animation);
}

void BattlePortrait::on_sprite_animation_finished() {
    const std::string finished = sprite_->animation();
    if (finished == ATTACK) {
        attacking_ = false;
        // The slot is emptied before anything else starts, so a held reaction plays once. With
        // "Hurt" held, "Attack" is followed by "Hurt" and then "Idle"; with "Dead" held, the
        // corpse stays.
        const std::string held = std::exchange(pending_anim_, {});
        // The next animation starts first: the loop resumes inside the answer and may start the next
        // attack there.
        play(held.empty() ? IDLE : std::string_view(held));
        bus_.attack_animation_finished.emit();
        return;
    }
    // "Dead" is the one animation with no return to "Idle".
    if (finished != DEAD) play(IDLE);
}

void BattlePortrait::on_died() {
    dead = true;
    // Death during the fighter's own attack lets the swing end first, so the loop still gets its
    // answer from the end of "Attack". It overwrites a "Hurt" or "Block" already held.
    if (attacking_)
        pending_anim_ = std::string(DEAD);
    else
        play(DEAD);
}

void BattlePortrait::enable_turn_indicator(bool state) {
    turn_indicator_->enabled(state);
}

void BattlePortrait::display_aura(const QueuedEffect& effect) {
    // The target is matched by identity, not by side, so an effect on the other fighter, or one
    // arriving before set_character, gives neither sound nor flash.
    if (!character_ || effect.target != character_.get()) return;
    game_.audio().play_sfx(effect.is_bad ? SfxSlot::POWER_DOWN : SfxSlot::POWER_UP);
    play_aura(effect.is_bad ? "down" : "up");
}

void BattlePortrait::play_aura(std::string_view animation) {
    for (eng::AnimatedSprite* aura : {aura_front_, aura_back_}) {
        aura->show();
        aura->stop();  // a second flash starts over
        aura->play(std::string(animation));
    }
}

void BattlePortrait::set_animation_speed() {
    const auto factor = animation_speed_factor(game_.game_manager().turn_speed);
    if (!factor || !tree()) return;
    // The group spans both portraits, so each call sets the speed of both fighters. Auras and
    // overlays are not in the group and keep their own speed.
    for (eng::Node* node : tree()->get_nodes_in_group(COMBAT_SPRITES_GROUP))
        if (auto* sprite = dynamic_cast<eng::AnimatedSprite*>(node)) sprite->set_speed_scale(*factor);
}

void BattlePortrait::set_shader_offset_x(double value) {
    image_material_->set_parameter("offset_x", value);
}

void BattlePortrait::set_shader_offset_y(double value) {
    image_material_->set_parameter("offset_y", value);
}

void BattlePortrait::process(double) {
    show_conditions();
}

void BattlePortrait::show_conditions() {
    const GameManager& run = game_.game_manager();
    // The fighter comes from the run holder, not from character_. When that side has nobody, or a
    // condition has 0 stacks, both of its overlays are hidden.
    const Character* side = is_hero_ ? run.hero.get() : run.enemy.get();
    for (const ConditionOverlay& overlay : overlays_) {
        const Condition* condition = side ? side->get_condition(overlay.condition) : nullptr;
        const bool shown = condition && condition->stacks > 0;
        overlay.front->set_visible(shown);
        overlay.back->set_visible(shown);
    }
}

}  // namespace game
