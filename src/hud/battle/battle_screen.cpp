/*
 * Builds the screen of one fight and plays on it what the battle loop reports. The constructor
 * only lays out nodes; entering the tree checks for both fighters and adds the BattleManager as a
 * child, and ready starts open_battle, which fills the nodes, waits out the opening and asks for a
 * round. From then on the loop's events drive the phase text, the turn markers and the strikes,
 * while ability hits, effects, torchlight and speed arrive from outside the loop. The end leads to
 * the death sequence or to victory, which returns the map.
 */
#include "hud/battle/battle_screen.hpp"

#include <string>

#include "core/ability.hpp"
#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/effect_queue.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"
#include "dungeon/main_game_screen.hpp"
#include "engine/console.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/material.hpp"
#include "engine/scene_tree.hpp"
#include "engine/texture_rect.hpp"
#include "engine/translation.hpp"
#include "hud/battle/speed_button.hpp"
#include "hud/combat_text/combat_text_spawner.hpp"
#include "hud/framed_panel.hpp"
#include "hud/portraits/battle_portrait.hpp"
#include "hud/portraits/strike_presenter.hpp"
#include "hud/stats/health_armor_display.hpp"
#include "hud/stats/stats_display.hpp"
#include "ui/theme_manager.hpp"

namespace game {

// The battle covers the map window, and no panel beside it.
static_assert(BattleScreen::POSITION.x == MainGameScreen::MAP_WINDOW_POSITION.x &&
              BattleScreen::POSITION.y == MainGameScreen::MAP_WINDOW_POSITION.y &&
              BattleScreen::SIZE.x == MainGameScreen::MAP_WINDOW_SIZE.x &&
              BattleScreen::SIZE.y == MainGameScreen::MAP_WINDOW_SIZE.y);

namespace {

using State = GameState::State;
using GlobalEnums::SpeedOptions;
constexpr const char* LOG = "battle";
// The group the map's enemy actors join; the one whose touch opened this screen hid itself.
constexpr const char* ENEMY_ACTOR_GROUP = "enemy_actor";

// Labels and icons made by these two helpers ignore the mouse, so they do not catch the pointer
// over the screen.
eng::Label* add_label(eng::Node& parent, std::string name, int font_size, eng::Color colour) {
    auto* label = parent.add<eng::Label>(std::move(name));
    label->set_font_size(font_size);
    label->set_color(colour);
    label->set_mouse_filter(eng::MouseFilter::IGNORE);
    return label;
}

eng::TextureRect* add_icon(eng::Node& parent, std::string name, const char* picture) {
    auto* icon = parent.add<eng::TextureRect>(std::move(name));
    icon->set_texture(picture);
    icon->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
    icon->set_custom_minimum_size({48, 48});
    icon->set_mouse_filter(eng::MouseFilter::IGNORE);
    return icon;
}

// The Darkness buff's text: its first positive field among maximum attack, maximum armor and speed.
std::string darkness_text(const BattleBuff& buff) {
    // An amount of 2 gives "+2 " and the translated name of the stat. The order of the tests
    // decides which field is told when several are positive, and a buff with none of them gives an
    // empty text.
    const auto line = [](int amount, std::string_view key) {
        return "+" + std::to_string(amount) + " " + eng::tr(key);
    };
    if (buff.max_attack > 0) return line(buff.max_attack, "stat_maximum_attack");
    if (buff.max_armor > 0) return line(buff.max_armor, "stat_armor");
    if (buff.speed > 0) return line(buff.speed, "stat_speed");
    return {};
}

}  // namespace

// No fighter is read here, so the screen can be built before the battle is known to be possible.
// build_scene has to come first: the other three add their nodes to battle_scene_.
BattleScreen::BattleScreen(Game& game, ThemeManager& theme) : eng::Control("BattleScreen"), game_(game), theme_(theme) {
    set_rect({POSITION, SIZE});
    build_scene();
    build_fighter_displays();
    build_enemy_panel();
    build_speed_controls();
}

// Defined here because deleting the StrikePresenter through its unique_ptr needs the complete
// type, which this file includes.
BattleScreen::~BattleScreen() = default;

void BattleScreen::build_scene() {
    battle_scene_ = add<eng::NinePatchRect>("BattleScene");
    battle_scene_->set_texture(FRAME_PICTURE);
    battle_scene_->set_patch_margins({FRAME_MARGIN, FRAME_MARGIN, FRAME_MARGIN, FRAME_MARGIN});
    battle_scene_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    battle_scene_->set_material(std::make_shared<eng::Material>());

    background_ = battle_scene_->add<eng::TextureRect>("Background");
    background_->set_texture(BACKGROUND_PICTURE);
    // The picture lies inside the frame: moved in by one margin and smaller by two, one for each
    // side.
    background_->set_rect({{FRAME_MARGIN, FRAME_MARGIN}, {SIZE.x - 2 * FRAME_MARGIN, SIZE.y - 2 * FRAME_MARGIN}});
    background_->set_mouse_filter(eng::MouseFilter::IGNORE);

    phase_label_ = add_label(*battle_scene_, "PhaseLabel", PHASE_FONT_SIZE, YELLOW);
    phase_label_->set_rect(PHASE_RECT);
    phase_label_->set_horizontal_alignment(eng::HAlign::CENTER);
    phase_label_->set_vertical_alignment(eng::VAlign::CENTER);

    // The portraits, each in the middle of its place, and above each the box that holds its latest
    // floater.
    for (auto [portrait, is_hero, rect] : {std::tuple{&hero_portrait_, true, HERO_PORTRAIT_RECT},
                                           std::tuple{&enemy_portrait_, false, ENEMY_PORTRAIT_RECT}}) {
        *portrait = battle_scene_->add<BattlePortrait>(game_, is_hero);
        (*portrait)->set_position(rect.position + (rect.size - BattlePortrait::SIZE) / 2);
    }
    // Each tuple carries the address of the member to fill, so one loop body builds both sides.
    // END alignment puts a floater at the bottom of its box, next to the portrait below.
    for (auto [box, name, rect] : {std::tuple{&hero_floater_box_, "HeroFloaterVBox", HERO_FLOATER_RECT},
                                   std::tuple{&enemy_floater_box_, "EnemyFloaterVBox", ENEMY_FLOATER_RECT}}) {
        *box = battle_scene_->add<eng::VBoxContainer>(name);
        (*box)->set_rect(rect);
        (*box)->set_alignment(eng::BoxAlignment::END);
        (*box)->set_mouse_filter(eng::MouseFilter::IGNORE);
        (*box)->set_material(std::make_shared<eng::Material>());
    }
    // The spawner takes references to the two boxes, and the presenter to the portraits and the
    // spawner, so both can be made only after the nodes above.
    combat_texts_ = add<CombatTextSpawner>(game_.game_manager(), *hero_floater_box_, *enemy_floater_box_);
    strikes_ = std::make_unique<StrikePresenter>(game_.audio(), *hero_portrait_, *enemy_portrait_, *combat_texts_);
}

void BattleScreen::build_fighter_displays() {
    // They find their fighter in the run as they enter, the same one the loop takes.
    struct Place {
        // The address of the screen's member pointer, through which the loop below stores the
        // display it has made; the hero's and the enemy's sides differ only in this data.
        HealthArmorDisplay** health;
        StatsDisplay** stats;
        // Tells a display which of the two fighters is its own.
        ContainerRole role;
        const char* prefix;
        eng::Rect2 health_rect;
        eng::Rect2 stats_rect;
    };
    for (const Place& p : {Place{&hero_health_armor_, &hero_stats_, ContainerRole::battle_hero, "Hero",
                                 HERO_HEALTH_RECT, HERO_STATS_RECT},
                           Place{&enemy_health_armor_, &enemy_stats_, ContainerRole::battle_enemy, "Enemy",
                                 ENEMY_HEALTH_RECT, ENEMY_STATS_RECT}}) {
        *p.health = battle_scene_->add<HealthArmorDisplay>(game_, p.role);
        (*p.health)->set_name(std::string(p.prefix) + "HealthArmor");
        (*p.health)->set_rect(p.health_rect);
        *p.stats = battle_scene_->add<StatsDisplay>(game_, p.role);
        (*p.stats)->set_name(std::string(p.prefix) + "Stats");
        (*p.stats)->set_rect(p.stats_rect);
        (*p.stats)->set_mouse_filter(eng::MouseFilter::IGNORE);
    }
}

// Lays out the name, description and ability lines and the box of the Darkness buff. The texts
// stay empty until open_battle has taken the enemy from the loop.
void BattleScreen::build_enemy_panel() {
    auto* panel = battle_scene_->add<eng::VBoxContainer>("EnemyPanel");
    panel->set_rect(ENEMY_PANEL_RECT);
    panel->add_theme_constant_override("separation", PANEL_SEPARATION);
    panel->set_mouse_filter(eng::MouseFilter::IGNORE);
    enemy_name_label_ = add_label(*panel, "EnemyNameLabel", TEXT_FONT_SIZE, YELLOW);
    enemy_info_label_ = add_label(*panel, "EnemyInfoLabel", SMALL_FONT_SIZE, CYAN);
    enemy_info_label_->set_autowrap(true);
    // Reserves height for the wrapped description, so a shorter text does not pull the ability
    // name up.
    enemy_info_label_->set_custom_minimum_size({0, INFO_MIN_HEIGHT});
    enemy_ability_name_ = add_label(*panel, "EnemyAbilityName", SMALL_FONT_SIZE, YELLOW);

    // On a mid-toned backing, so both of its colours read.
    enemy_darkness_container_ =
        battle_scene_->add<FramedPanel>("EnemyDarknessContainer", DARKNESS_PICTURE, DARKNESS_MARGIN);
    enemy_darkness_container_->set_rect(DARKNESS_RECT);
    enemy_darkness_container_->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* row = enemy_darkness_container_->set_content<eng::HBoxContainer>("DarknessRow");
    row->add_theme_constant_override("separation", PANEL_SEPARATION);
    row->set_mouse_filter(eng::MouseFilter::IGNORE);
    // Both icons are made once, and colour_darkness_box shows one and hides the other.
    torch_icon_active_ = add_icon(*row, "TorchIconActive", TORCH_ACTIVE_PICTURE);
    torch_icon_inactive_ = add_icon(*row, "TorchIconInactive", TORCH_INACTIVE_PICTURE);
    enemy_darkness_buff_label_ = add_label(*row, "EnemyDarknessBuffLabel", TEXT_FONT_SIZE, MAGENTA);
    enemy_darkness_buff_label_->set_vertical_alignment(eng::VAlign::CENTER);
}

void BattleScreen::build_speed_controls() {
    auto* row = battle_scene_->add<eng::HBoxContainer>("SpeedControls");
    row->set_rect(SPEED_RECT);
    row->add_theme_constant_override("separation", PANEL_SEPARATION);
    row->set_mouse_filter(eng::MouseFilter::IGNORE);
    speed_buttons_[0] = row->add<SpeedButton>("SpeedDownButton", game_, SpeedOptions::DECREASE);
    speed_setting_ = add_label(*row, "SpeedSetting", TEXT_FONT_SIZE, CYAN);
    // The minimum width keeps the two buttons in place while speed texts of different lengths, or
    // the pause text, stand between them.
    speed_setting_->set_custom_minimum_size({160, 48});
    speed_setting_->set_horizontal_alignment(eng::HAlign::CENTER);
    speed_setting_->set_vertical_alignment(eng::VAlign::CENTER);
    speed_buttons_[1] = row->add<SpeedButton>("SpeedUpButton", game_, SpeedOptions::INCREASE);
}

// The loop belongs to the node tree and may be freed before this screen, which leaves
// battle_manager_ pointing at nothing. The life token expires with the loop, so callers get null
// instead and have to check for it.
BattleManager* BattleScreen::battle_manager() const {
    return battle_manager_life_.expired() ? nullptr : battle_manager_;
}

bool BattleScreen::instant() const {
    // Kept once known: the loop may be gone before the screen has slid out.
    const BattleManager* battle = battle_manager();
    return battle ? battle->instant : instant_;
}

// ---- opening -------------------------------------------------------------------------------------

void BattleScreen::enter_tree() {
    eng::Control::enter_tree();
    // Tests the raw pointer and not battle_manager(): it stays set after the loop is gone, so
    // entering the tree again cannot start a second battle. An abandoned screen is held back by
    // ending_.
    if (battle_manager_ || ending_ || is_queued_for_deletion()) return;  // once
    // Checked before the loop exists, so a screen without fighters starts nothing at all.
    const GameManager& run = game_.game_manager();
    if (!run.hero || !run.enemy) {
        abandon();
        return;
    }
    add_battle_manager();  // its opening begins as it enters the tree, right after this
}

// Connects the handlers before the loop enters the tree, because events sent during its opening
// would otherwise be missed. The reference stays good after the move: only the ownership passes to
// the tree, the object does not move.
void BattleScreen::add_battle_manager() {
    auto owned = std::make_unique<BattleManager>(game_);
    BattleManager& battle = *owned;
    battle.battle_started.connect([this] { _on_battle_manager_battle_started(); }, this);
    battle.round_started.connect([this](int round) { _on_battle_manager_round_started(round); }, this);
    battle.hero_turn_start.connect([this] { _on_battle_manager_hero_turn_start(); }, this);
    battle.enemy_turn_start.connect([this] { _on_battle_manager_enemy_turn_start(); }, this);
    battle.enemy_hurt.connect([this](const AttackResult& r) { _on_battle_manager_enemy_hurt(r); }, this);
    battle.hero_hurt.connect([this](const AttackResult& r) { _on_battle_manager_hero_hurt(r); }, this);
    battle.paused.connect([this] { _on_battle_manager_paused(); }, this);
    battle.unpaused.connect([this] { _on_battle_manager_unpaused(); }, this);
    battle.battle_finished.connect([this] { _on_battle_manager_battle_finished(); }, this);
    // Known before it enters: its opening announces the battle start from inside add_child.
    battle_manager_ = &battle;
    battle_manager_life_ = battle.life_token();
    add_child(std::move(owned));
}

// Gives the map back when there is nobody to fight: the state returns to EXPLORE and the hidden
// enemy actor is shown again. No loop is made on this path, so ready finds none and stops, and
// open_battle never connects the global signals.
void BattleScreen::abandon() {
    eng::log_error(LOG, "The battle screen opened without a hero or an enemy; the map is handed back.");
    ending_ = true;
    game_.game_manager().state.set_current_state(State::EXPLORE);
    for (eng::Node* node : tree()->get_nodes_in_group(ENEMY_ACTOR_GROUP)) {
        // Members of the group that cannot be drawn give null here and are skipped. So are actors
        // already due for deletion, which must not reappear for a moment.
        auto* actor = dynamic_cast<eng::CanvasItem*>(node);
        if (actor && !actor->is_queued_for_deletion() && !actor->is_visible()) actor->set_visible(true);
    }
    // Queued and not deleted on the spot, because enter_tree is still running on this object.
    queue_free();
}

void BattleScreen::ready() {
    if (!battle_manager()) return;
    auto run = open_battle();
    (void)run;  // owned by the screen
}

// Runs from ready as a coroutine: the part before the first wait fills and shows the screen, and
// the part after it starts the fighting. An instant battle goes through the same steps, hidden and
// without the opening delay, so the game state and signals are handled alike.
eng::Task<> BattleScreen::open_battle() {
    BattleManager* battle = battle_manager();
    // The loop took the run's fighters as it entered (the current boss for a boss fight).
    hero = battle->hero;
    enemy = battle->enemy;
    // Reset before the portrait, the panel and the darkness box read the enemy below.
    if (enemy) enemy->hard_reset();
    if (instant()) set_visible(false);
    hero_portrait_->set_character(hero);
    enemy_portrait_->set_character(enemy);
    fill_enemy_panel();
    set_speed_label();
    setup_complete = true;
    fill_darkness_box();

    // Connected here and not in the constructor, so the handlers run only on a screen whose
    // fighters and nodes are filled in.
    connect_global_events();
    game_.game_manager().state.set_current_state(State::BATTLE);
    // The portraits' pictures draw with materials of their own, so they take the colours too.
    const std::array<eng::CanvasItem*, 5> themed{battle_scene_, hero_floater_box_, enemy_floater_box_,
                                                 hero_portrait_->character_image(), enemy_portrait_->character_image()};
    for (eng::CanvasItem* item : themed) theme_.apply_state(*item, ThemeManager::ACTIVE);
    // The signal tells later changes of the tier only, so the present one is applied by hand.
    colour_darkness_box(game_.torchlight().current_tier());
    (void)game_.animator().overlay_woosh(this);

    if (!instant()) co_await eng::wait(game_.c_pan().battle_start_delay_duration);
    // Effects still in the queue finish before the round begins. The flag is tested first because,
    // with an idle queue, the awaited signal might not come. The loop can be gone after either
    // wait, so it is looked up again below instead of using the pointer from the start.
    if (game_.effect_queue().queue_is_processing) co_await game_.effect_queue().all_effects_processed;
    // The loop's first round also waits for the end of its opening, so round 1 never runs beside it.
    if (BattleManager* still = battle_manager(); still && !still->someone_is_dead) (void)still->start_new_round();
}

// These events do not come from the loop: effects arrive from the queue, and speed changes,
// ability damage and torchlight from the bus.
void BattleScreen::connect_global_events() {
    SignalBus& bus = game_.signal_bus();
    game_.effect_queue().effect_processed.connect([this](const QueuedEffect& e) { on_effect_processed(e); }, this);
    bus.battle_speed_changed.connect([this] { set_speed_label(); }, this);
    bus.ability_dealt_damage.connect([this](const AttackResult& r) { on_ability_dealt_damage(r); }, this);
    bus.torchlight_tier_changed.connect([this](TorchlightTier tier) { colour_darkness_box(tier); }, this);
}

// Without an enemy or its stats the labels stay empty and the battle goes on.
void BattleScreen::fill_enemy_panel() {
    if (!enemy || !enemy->stats) return;
    // The floor number follows the name, so on floor 3 the label reads the translated name and
    // then "3".
    const std::string floor = std::to_string(game_.game_progress().v1_current_floor);
    enemy_name_label_->set_text(eng::tr(enemy->stats->name) + " " + floor);
    enemy_info_label_->set_text_key(enemy->stats->description);
    // Every enemy carries a key item with at least one ability; one without shows no ability.
    const Item* key_item =
        enemy->inventory && !enemy->inventory->items.empty() ? enemy->inventory->items.front().get() : nullptr;
    if (key_item && !key_item->abilities.empty() && key_item->abilities.front())
        enemy_ability_name_->set_text_key(key_item->abilities.front()->name);
    else
        eng::log_warn(LOG, "The enemy " + enemy->stats->name + " carries no item with an ability.");
}

// The box is for enemies with a torchlight buff. The text is set only when there is one, since the
// buff is dereferenced for it.
void BattleScreen::fill_darkness_box() {
    const bool shown = enemy && enemy->torchlight_buff;
    enemy_darkness_container_->set_visible(shown);
    if (shown) enemy_darkness_buff_label_->set_text(darkness_text(*enemy->torchlight_buff));
}

// The text and the icon change at different tiers. At NONE the text is yellow with the active
// icon; at LOW the active icon is shown but the text is still magenta; at other tiers the text is
// magenta with the inactive icon. An enemy that always has the buff looks as at NONE whatever the
// tier.
void BattleScreen::colour_darkness_box(TorchlightTier tier) {
    const bool always = enemy && enemy->stats && enemy->stats->always_has_torchlight_buff;
    const bool dark = always || tier == TorchlightTier::NONE;
    const bool active = always || tier == TorchlightTier::LOW || tier == TorchlightTier::NONE;
    enemy_darkness_buff_label_->set_color(dark ? YELLOW : MAGENTA);
    torch_icon_active_->set_visible(active);
    torch_icon_inactive_->set_visible(!active);
}

// Reads the speed from the manager at each call, so it serves the opening, a speed change and the
// end of a pause alike.
void BattleScreen::set_speed_label() {
    speed_setting_->set_text(std::string(GameManager::speed_label(game_.game_manager().turn_speed)));
}

// For texts put together here, such as the round number; fixed texts go to the label as keys. The
// sound belongs to the change of phase, so the two stay in one place.
void BattleScreen::set_phase(std::string text) {
    phase_label_->set_text(std::move(text));
    game_.audio().play_sfx(SfxSlot::COMBAT_PHASE_CHANGE);
}

// ---- speed keys ----------------------------------------------------------------------------------

void BattleScreen::process(double) {
    if (!tree()) return;
    const eng::Input& input = tree()->input();
    // The speed label is not touched here: it follows the battle_speed_changed signal, which also
    // covers changes that do not come from these keys.
    const auto step = [&](SpeedOptions option) {
        game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
        game_.game_manager().set_game_speed(option);
    };
    // Two keys for the same direction pressed in one frame make one step, because they are joined
    // in one condition. The two directions are tested apart, so both can act in the same frame.
    if (input.is_action_just_pressed(minus_key_) || input.is_action_just_pressed(left_)) step(SpeedOptions::DECREASE);
    if (input.is_action_just_pressed(equal_key_) || input.is_action_just_pressed(plus_key_) ||
        input.is_action_just_pressed(right_))
        step(SpeedOptions::INCREASE);
}

// ---- the loop's events ---------------------------------------------------------------------------

void BattleScreen::_on_battle_manager_battle_started() {
    // The loop is the sender, so it exists here. The copy is what instant() falls back on once the
    // loop has gone, for example while the screen slides out.
    instant_ = battle_manager()->instant;
    // Passes the loop's own event on to the bus, for listeners that have no access to this
    // screen's loop.
    game_.signal_bus().battle_started.emit();
    phase_label_->set_text_key(std::string(BATTLE_START_TEXT));
    game_.audio().play_sfx(SfxSlot::COMBAT_PHASE_CHANGE);
}

void BattleScreen::_on_battle_manager_round_started(int round) {
    // When silent() holds, the handler ends before the text and its sound; the turn and strike
    // handlers below begin the same way.
    if (silent()) return;
    set_phase(eng::tr(ROUND_TEXT) + " " + std::to_string(round));
}

void BattleScreen::_on_battle_manager_hero_turn_start() {
    if (silent()) return;
    set_phase(eng::tr(PLAYER_TURN_TEXT));
    // Both markers are set at each turn, so one is lit and the other dark whatever they showed
    // before.
    hero_portrait_->enable_turn_indicator(true);
    enemy_portrait_->enable_turn_indicator(false);
}

void BattleScreen::_on_battle_manager_enemy_turn_start() {
    if (silent()) return;
    set_phase(eng::tr(ENEMY_TURN_TEXT));
    enemy_portrait_->enable_turn_indicator(true);
    hero_portrait_->enable_turn_indicator(false);
}

void BattleScreen::_on_battle_manager_enemy_hurt(const AttackResult& result) {
    if (silent()) return;
    // The battle state goes along with the hero's strike; the enemy's strike below is presented
    // from its result alone.
    strikes_->hero_strike(result, battle_state());
}

void BattleScreen::_on_battle_manager_hero_hurt(const AttackResult& result) {
    if (silent()) return;
    strikes_->enemy_strike(result);
}

// The pause and the end run in instant battles too: only what they show is hidden with the screen.
void BattleScreen::_on_battle_manager_paused() {
    // The pause text takes the place of the speed setting, and unpausing writes the speed back
    // from the manager.
    speed_setting_->set_text_key(std::string(PAUSED_TEXT));
}

void BattleScreen::_on_battle_manager_unpaused() {
    set_speed_label();
}

void BattleScreen::_on_battle_manager_battle_finished() {
    // A second finish event must not start a second ending, with its signals and slide.
    if (ending_) return;
    ending_ = true;
    // The fighter's battle stats decide the way: at 0 health or less the death sequence begins and
    // victory is not run, so the state does not go to EXPLORE here. A missing hero or missing
    // battle stats take the other way.
    if (hero && hero->current_battle_stats && hero->current_battle_stats->current_hp <= 0) {
        // The loop has already announced the death; it sets DEAD once this returns.
        game_.signal_bus().begin_player_death_sequence.emit();
        (void)game_.animator().overlay_woosh_out(this);
        return;
    }
    auto run = victory();
    (void)run;  // owned by the screen
}

// Ends a battle the hero survived, in a fixed order: the text, the delay, the slide out, the
// return to EXPLORE, the finish signal and then the notices.
eng::Task<> BattleScreen::victory() {
    const BattleManager* battle = battle_manager();
    // The slain text is shown for a VICTORY result only; a battle that ended otherwise, or whose
    // loop is gone, keeps the last phase text but goes through the same closing steps.
    if (battle && battle->result() == BattleManager::Result::VICTORY)
        phase_label_->set_text_key(std::string(ENEMY_SLAIN_TEXT));
    const bool was_instant = instant();
    if (!was_instant) co_await eng::wait(game_.c_pan().battle_end_delay_duration);
    // The slide frees the screen, with what is left of the loop and the portraits, when it ends.
    (void)game_.animator().overlay_woosh_out(this);
    // Set before battle_finished is sent, so its listeners already find the game exploring.
    game_.game_manager().state.set_current_state(State::EXPLORE);
    game_.signal_bus().battle_finished.emit();
    // The notices wait for the slide to end, so they do not open over the leaving battle.
    co_await game_.signal_bus().woosh_out_finished;
    // The experience point and the enemy's gold were recorded by the loop before its save.
    one_time_notices();
}

// Shows two notices at most once each, by flags in the progress that are set as soon as the notice
// is sent. The first waits for the tutorial floor to be complete.
void BattleScreen::one_time_notices() {
    GameProgress& progress = game_.game_progress();
    SignalBus& bus = game_.signal_bus();
    if (!progress.showed_info_armor_and_health && progress.tutorial_floor_complete) {
        bus.show_notification.emit(std::string(NOTIF_ARMOR_HP));
        progress.showed_info_armor_and_health = true;
    }
    const CharacterStats* carried = hero ? hero->stats.get() : nullptr;
    // The second notice needs the first one's flag, which may have been set just above, so both
    // can come after the same battle. It is for a hero below half health: with a maximum of 20, 9
    // qualifies and 10 does not. The health is read from the hero's lasting stats and not from
    // current_battle_stats.
    if (!progress.showed_info_resting && progress.showed_info_armor_and_health && carried &&
        carried->current_hp < carried->max_hp / 2) {
        bus.show_notification.emit(std::string(NOTIF_RESTING));
        progress.showed_info_resting = true;
    }
}

// ---- strikes off the loop: abilities and effects --------------------------------------------------

void BattleScreen::on_ability_dealt_damage(const AttackResult& result) {
    if (silent()) return;
    // Ability damage reaches the presenter with the battle state, as the hero's strike does,
    // though it comes over the bus and may arrive at a time the loop did not choose.
    strikes_->ability_hit(result, battle_state());
}

void BattleScreen::on_effect_processed(const QueuedEffect& effect) {
    if (silent()) return;
    // An effect has no strike to play, so it goes straight to the floating texts and past the
    // presenter.
    combat_texts_->show_effect(effect);
}

// With the loop gone the answer is POST_BATTLE, so a hit that arrives late is treated as coming
// after the fight.
BattleManager::BattleState BattleScreen::battle_state() const {
    const BattleManager* battle = battle_manager();
    return battle ? battle->battle_state : BattleManager::BattleState::POST_BATTLE;
}

}  // namespace game
