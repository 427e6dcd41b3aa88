/*
 * Builds the main screen's views, windows and layers in the constructor, then runs them from
 * signal bus events. A dungeon floor is made of three roots from one scene, one each for the
 * visibility, fog and lit views, and the lit one's generator reports whether it could be built.
 * Village, dungeon, introduction and death are coroutines that swap content while a wipe or fade
 * covers the screen. A floor stays in its views while the village is shown, and the way back
 * resumes it; clear_current_maps() is what ends it.
 */
#include "dungeon/main_game_screen.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "audio/audio_manager.hpp"
#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/dungeon_map_scene.hpp"
#include "dungeon/enemies/on_screen_area.hpp"
#include "dungeon/floor_events/floor_event_manager.hpp"
#include "dungeon/full_screen_message_layer.hpp"
#include "dungeon/interaction/interact_listener.hpp"
#include "dungeon/main_screen_parts.hpp"
#include "dungeon/overlay_canvas/ability_fly_out.hpp"
#include "dungeon/overlay_canvas/key_bind_container.hpp"
#include "dungeon/overlay_canvas/overlay_canvas_layer.hpp"
#include "dungeon/view_effects/view_effects.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/label.hpp"
#include "engine/random.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_tree.hpp"
#include "engine/texture_rect.hpp"
#include "engine/viewport.hpp"
#include "floor/dungeon_generator.hpp"
#include "floor/floor_root.hpp"
#include "ui/circle_wipe.hpp"
#include "ui/loading_graphic.hpp"
#include "ui/popups/combat_alert_canvas_layer.hpp"
#include "ui/popups/notification_overaly_layer.hpp"
#include "ui/theme_manager.hpp"
#include "ui/widgets/screen_effect_canvas.hpp"
#include "ui/widgets/status_labels.hpp"
#include "ui/widgets/tutorial_arrow.hpp"

namespace game {

// The enemies' on-screen region is the lit view, and the view fills the map window's frame.
static_assert(OnScreenArea::SIZE.x == MainGameScreen::VIEW_SIZE.x &&
              OnScreenArea::SIZE.y == MainGameScreen::VIEW_SIZE.y);
static_assert(MainGameScreen::VIEW_SIZE.x == MainGameScreen::MAP_WINDOW_SIZE.x - 2 * MainGameScreen::MAP_FRAME &&
              MainGameScreen::VIEW_SIZE.y == MainGameScreen::MAP_WINDOW_SIZE.y - 2 * MainGameScreen::MAP_FRAME);

namespace {

constexpr std::string_view LOG = "Dungeon";
constexpr std::string_view DUNGEON_MAP_GROUP = "dungeonmap";
constexpr std::string_view PROMPT_CANVAS_GROUP = "interact_popup_canvas";
constexpr std::string_view TORCH_MASKS_GROUP = "visibility_mask_torches_parent";
constexpr std::string_view PANEL_PICTURE = "UI/Assets/panel_frame.png";
constexpr eng::Color TEXT_HIGH{1, 1, 0, 1};  // yellow names the palette's high tone

using VillageLoadState = GlobalEnums::VillageLoadState;
using MainUIwindow = GlobalEnums::MainUIwindow;
using State = GameState::State;

// Frees, at the end of the frame, the floor roots a view container holds.
void free_floor_roots(eng::Node* container) {
    // The freeing is deferred, so the list does not change while it is walked. Children outside
    // the group stay.
    for (const auto& child : container->children())
        if (child->is_in_group(std::string(DUNGEON_MAP_GROUP))) child->queue_free();
}

}  // namespace

MainGameScreen::MainGameScreen(Game& game, MainScreenParts& parts, DungeonMapScene& dungeon_map_packed_scene,
                               ThemeManager& theme, FloorEventManager& floor_events)
    : eng::Node("MainGameScreen"),
      game_(game),
      parts_(parts),
      dungeon_map_packed_scene_(dungeon_map_packed_scene),
      theme_(theme),
      floor_events_(floor_events) {
    set_scene_root(true);
    // The order is fixed by the pointers: the game layer's sprites need the viewports, the view
    // effects need the viewports and the lit picture, and the popups hang in the window and layer
    // that build_game_layer() makes.
    build_views();
    build_game_layer();
    add_view_effects(
        game_, {.lit_view = *lit_viewport_, .lit_picture = *lit_texture_, .visibility_view = *visibility_viewport_});
    // One router turns switch triggers into door openings.
    add<InteractListenerManager>(game_);
    battle_layer_ = add<eng::CanvasLayer>("BattleLayer", BATTLE_LAYER);
    message_layer_ = add<FullScreenMessageLayer>(theme_);
    build_popups_and_widgets();
    build_transitions();
    // A factory may return null; that part is then simply left out of the screen.
    if (auto touch = parts_.make_touch_controls()) add_child(std::move(touch));
    for (std::string_view path : DEVELOPER_SCENES)
        if (auto widget = parts_.make_scene(path)) add_child(std::move(widget));
}

MainGameScreen::~MainGameScreen() = default;

// ---- the scene ------------------------------------------------------------------------------------

void MainGameScreen::build_views() {
    // Each view draws off screen through its own camera (the floor roots' cameras make themselves
    // current in the viewport they are in); the sprites below show three of them.
    auto view = [this](const char* viewport_name, const char* container_name, eng::Viewport*& viewport,
                       eng::Node2D*& container) {
        viewport = add<eng::Viewport>(viewport_name, VIEW_SIZE);
        viewport->set_clear_colour(FloorRoot::FOG_BACKGROUND);
        viewport->set_material(std::make_shared<eng::Material>());
        container = viewport->add<eng::Node2D>(container_name);
        container->set_unique_name(true);
    };
    // Each call fills the two members passed by reference, so a view and its container are always
    // made together.
    view("VisibilityViewport", "DungeonMapVisibilityVersion", visibility_viewport_, visibility_container_);
    view("FogViewport", "DungeonMapFogVersion", fog_viewport_, fog_container_);
    view("LitViewport", "DungeonMapLitVersion", lit_viewport_, lit_container_);
    view("VillageViewport", "VillageLitVersion", village_viewport_, village_container_);
    // Nothing shows the visibility-mask view yet; it is drawn once the view effects use it.
    visibility_viewport_->set_update(false);
    // The village view rests until show_dungeon_titles(false) turns its drawing on together with
    // its picture.
    village_viewport_->set_update(false);
    // The lit floor's torch light masks are moved here once a floor stands.
    torch_masks_ = visibility_viewport_->add<eng::Node2D>("VisibilityMaskTorches");
    torch_masks_->add_to_group(std::string(TORCH_MASKS_GROUP));
}

void MainGameScreen::build_game_layer() {
    game_layer_ = add<eng::CanvasLayer>("GameLayer", 1);
    game_window_container_ = game_layer_->add<eng::Control>("GameWindowContainer");
    game_window_container_->set_rect({MAP_WINDOW_POSITION, MAP_WINDOW_SIZE});
    dungeon_window_ = game_window_container_->add<eng::NinePatchRect>("DungeonWindow");
    dungeon_window_->set_unique_name(true);
    dungeon_window_->set_material(std::make_shared<eng::Material>());
    dungeon_window_->set_texture(std::string(PANEL_PICTURE));
    dungeon_window_->set_patch_margins({MAP_FRAME, MAP_FRAME, MAP_FRAME, MAP_FRAME});
    dungeon_window_->set_rect({{0, 0}, MAP_WINDOW_SIZE});

    // The pictures of the views, inside the frame; a sprite shares its view's material, so a
    // palette state given to the sprite reaches what the view draws.
    auto picture = [this](const char* name, eng::Viewport* viewport) {
        auto* sprite = dungeon_window_->add<eng::ViewportSprite>(name);
        sprite->set_unique_name(true);
        sprite->set_viewport(viewport);
        sprite->set_material(viewport->material());
        // Moved in by the frame's width, the picture ends exactly at the frame's far inner edge,
        // because the view is the window less two frame widths (asserted at the top).
        sprite->set_position({MAP_FRAME, MAP_FRAME});
        return sprite;
    };
    fog_texture_ = picture("FogViewportTexture", fog_viewport_);
    lit_texture_ = picture("LitViewportTexture", lit_viewport_);
    village_texture_ = picture("VillageViewportTexture", village_viewport_);
    village_texture_->hide();

    auto title = [this](const char* name, std::string_view key) {
        auto* label = game_layer_->add<eng::Label>(name);
        label->set_unique_name(true);
        label->set_rect({TITLE_POSITION, TITLE_SIZE});
        label->set_font_size(TITLE_FONT_SIZE);
        label->set_color(TEXT_HIGH);
        label->set_horizontal_alignment(eng::HAlign::CENTER);
        label->set_vertical_alignment(eng::VAlign::CENTER);
        label->set_text_key(std::string(key));
        // Its yellow is the palette's high tone, drawn through a material the theme writes.
        label->set_material(std::make_shared<eng::Material>());
        return label;
    };
    dungeon_title_ = title("LeftSideDungeonTitle", DUNGEON_TITLE_TEXT);
    village_title_ = title("LeftSideVillageTitle", VILLAGE_TITLE_TEXT);
    dungeon_title_->hide();

    auto minimap = [this](const char* name, std::unique_ptr<eng::Node> panel) {
        auto* holder = game_layer_->add<eng::Control>(name);
        holder->set_unique_name(true);
        holder->set_rect({MINIMAP_POSITION, MINIMAP_SIZE});
        // Without a panel the empty holder still stands, so the methods that switch the minimaps
        // need no null test.
        if (panel) holder->add_child(std::move(panel));
        return holder;
    };
    minimap_dungeon_ = minimap("MinimapGridContainerDungeon", parts_.make_dungeon_minimap());
    minimap_village_ = minimap("MinimapGridContainerVillage", parts_.make_alt_minimap());
    minimap_dungeon_->hide();

    build_side_panels();
    key_bind_container_ = game_layer_->add<KeyBindContainer>(game_);
    ability_fly_out_ = game_layer_->add<AbilityFlyOut>(game_);
}

void MainGameScreen::build_side_panels() {
    for (const SidePanel& panel : SIDE_PANELS) {
        auto* holder = game_layer_->add<eng::Control>(std::string(panel.holder));
        holder->set_rect(panel.rect);
        // The holder only gives the panel its place; it must not take the mouse itself.
        holder->set_mouse_filter(eng::MouseFilter::IGNORE);
        std::unique_ptr<eng::Node> scene = parts_.make_scene(panel.path);
        // The empty holder stays in the layer, and side_panel() answers null for it.
        if (!scene) continue;
        // Only a control can be stretched over its holder; a scene with another kind of root is
        // added all the same and keeps its own place.
        auto* control = dynamic_cast<eng::Control*>(holder->add_child(std::move(scene)));
        if (control) control->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    }
}

// Finds a panel by its scene path through the same table that built the holders. Null means that
// the path is not in the table, that its holder is not found, or that the factory gave no scene
// for it.
eng::Node* MainGameScreen::side_panel(std::string_view path) const {
    for (const SidePanel& panel : SIDE_PANELS) {
        if (panel.path != path) continue;
        const eng::Node* holder = game_layer_->find_child(panel.holder, false);
        return holder && holder->child_count() > 0 ? holder->child(0) : nullptr;
    }
    return nullptr;
}

// Before the screen enters the tree: the screen-effect layer is listening when ready() sends the
// saved CRT switch.
void MainGameScreen::build_popups_and_widgets() {
    prompt_canvas_ = dungeon_window_->add<eng::Control>("InteractPopupCanvas");
    // The same rectangle as the view pictures, in the window's coordinates, so the centre of this
    // control is the centre of the view.
    prompt_canvas_->set_rect(
        {{MAP_FRAME, MAP_FRAME}, {static_cast<float>(VIEW_SIZE.x), static_cast<float>(VIEW_SIZE.y)}});
    prompt_canvas_->set_mouse_filter(eng::MouseFilter::IGNORE);
    // InteractComponent moves its prompts under the first node of this group, and
    // clear_current_maps() empties that node, so the name must be the same in all three places.
    prompt_canvas_->add_to_group(std::string(PROMPT_CANVAS_GROUP));

    saving_indicator_ = game_layer_->add<SavingIndicator>(game_.signal_bus());
    saving_indicator_->set_rect({SAVING_INDICATOR_POSITION, SAVING_INDICATOR_SIZE});
    for (auto [id, at] :
         {std::pair{QUEST_ARROW_ID, QUEST_ARROW_POSITION}, std::pair{CONSUMABLE_ARROW_ID, CONSUMABLE_ARROW_POSITION}}) {
        auto* arrow = game_layer_->add<TutorialArrow>(game_.signal_bus(), theme_, std::string(id));
        arrow->set_position(at);
    }

    combat_alert_layer_ = add<CombatAlertCanvasLayer>(game_, theme_);
    notification_layer_ = add<NotificationOverlayLayer>(game_, theme_);
    screen_effects_ = add<ScreenEffectCanvas>(game_.signal_bus());
}

// ---- entering the tree ----------------------------------------------------------------------------

void MainGameScreen::ready() {
    // Connected before open_first_view(), which may ask for the village through the bus: with no
    // handler connected yet, that request would go unheard and no view would open.
    connect_entry_events();
    apply_window_state(ThemeManager::ACTIVE);
    theme_.apply_state(*dungeon_title_, ThemeManager::ACTIVE);
    theme_.apply_state(*village_title_, ThemeManager::ACTIVE);
    game_.game_manager().state.set_current_state(State::VILLAGE);
    open_first_view();
    add_pause_menu();
    // Comes last, when the state is set and the first view is on its way. The handler itself turns
    // away input once the screen is queued for deletion.
    tree()->input().add_unhandled_listener([this](eng::InputEvent& e) { return on_unhandled_input(e); }, this);
}

void MainGameScreen::connect_entry_events() {
    SignalBus& bus = game_.signal_bus();
    // A screen being replaced hears nothing more (it goes at the end of the frame).
    bus.load_village_screen.connect(
        [this](VillageLoadState state) {
            if (is_queued_for_deletion()) return;
            auto run = load_village_screen(state);
            (void)run;  // owned by the screen
        },
        this);
    bus.load_dungeon_screen.connect(
        [this] {
            if (is_queued_for_deletion()) return;
            auto run = load_dungeon_screen();
            (void)run;
        },
        this);
    // The full-screen fade uncovers the screen.
    bus.full_screen_fade_out_requested.emit(SCREEN_FADE);
    bus.main_ui_window_focus.connect([this](MainUIwindow w) { on_main_ui_window_focus(w); }, this);
    // Warped rooms use the other minimap. load_dungeon_screen() makes the same choice from
    // `in_special_room` when it resumes a floor.
    bus.warp_to_boss_room.connect([this] { show_alt_minimap(); }, this);
    bus.warped_to_special_room.connect([this] { show_alt_minimap(); }, this);
    bus.set_character_panel_info_visible.emit(false);
    bus.torchlight_tier_changed.connect([this](TorchlightTier t) { on_torchlight_tier_changed(t); }, this);
    bus.begin_player_death_sequence.connect(
        [this] {
            if (is_queued_for_deletion()) return;
            auto run = run_death_sequence();
            (void)run;
        },
        this);
    bus.crt_toggle.emit(game_.game_progress().crt_filter_enabled);
}

void MainGameScreen::open_first_view() {
    // The village wins when both switches are set. The introduction runs only while the tutorial
    // floor is incomplete; in the remaining cases the dungeon opens directly.
    if (load_on_village) {
        game_.signal_bus().load_village_screen.emit(VillageLoadState::NEW_RUN);
    } else if (load_on_first_time_intro && !game_.game_progress().tutorial_floor_complete) {
        auto run = load_first_time_intro_screen();
        (void)run;
    } else {
        auto run = load_dungeon_screen();
        (void)run;
    }
}

void MainGameScreen::add_pause_menu() {
    std::unique_ptr<eng::Node> menu = parts_.make_pause_menu();
    if (!menu) return;
    // Only one pause menu answers the escape action: the one of a screen entered before goes.
    eng::Node* top = tree()->root();
    // Done before the new menu is added, which would otherwise match its own name and be queued
    // too. The menu hangs under the root and not under this screen, so it does not go when its
    // screen is freed; this loop is what clears it.
    for (const auto& child : top->children())
        if (child->name() == menu->name() && child.get() != this) child->queue_free();
    top->add_child(std::move(menu));
}

void MainGameScreen::build_transitions() {
    SignalBus& bus = game_.signal_bus();
    wipe_layer_ = add<eng::CanvasLayer>("CircleWipeLayer", WIPE_LAYER);
    // The village and dungeon sequences wait for this wipe's finished events, so it must exist
    // before ready() can start one of them.
    wipe_ = wipe_layer_->add<CircleWipe>(bus, game_.game_manager());
    // Drawn over the closed circle, in the middle of the screen.
    loading_graphic_ = wipe_layer_->add<LoadingGraphic>(bus, theme_);
    loading_graphic_->set_position({eng::Renderer::CANVAS_W / 2, eng::Renderer::CANVAS_H / 2});
    fade_layer_ = add<eng::CanvasLayer>("FullScreenFadeLayer", FADE_LAYER);
    fade_ = fade_layer_->add<FullScreenFade>(bus, game_.c_pan());
    overlay_canvas_ = add<OverlayCanvasLayer>(game_, theme_, parts_, OVERLAY_LAYER);
}

// ---- floors ---------------------------------------------------------------------------------------

bool MainGameScreen::has_floor() const {
    // A root queued for deletion remains a child until the frame ends, so it must not count: right
    // after clear_current_maps() the answer has to be false. The lit container speaks for all
    // three, as their roots are added and freed together.
    for (const auto& child : lit_container_->children())
        if (child->is_in_group(std::string(DUNGEON_MAP_GROUP)) && !child->is_queued_for_deletion()) return true;
    return false;
}

void MainGameScreen::prepare_new_dungeon(int starting_floor) {
    game_.game_progress().v1_current_floor = starting_floor;
    SignalBus& bus = game_.signal_bus();
    // This runs for each new descent, not just the first. Without the test a second descent would
    // connect again, and one encounter would add two battle screens.
    if (!battle_connection_.is_connected())
        battle_connection_ = bus.begin_battle_against.connect([this](Character* c) { show_battle_screen(c); }, this);
    // Guarded for the same reason: a doubled connection would load two maps for one use of the
    // stairs.
    if (!stairs_connection_.is_connected())
        stairs_connection_ = bus.used_stairs.connect([this] { load_dungeon_map(); }, this);
    GameManager& manager = game_.game_manager();
    manager.game_viewport = lit_viewport_;
    // A run without a hero has no stats to work out, and the rest of the preparation still holds.
    if (manager.hero) manager.hero->calc_modified_stats();
}

void MainGameScreen::load_dungeon_map() {
    eng::Rng& rng = game_.rng();
    // Both draws on every floor, size first, so a floor's seed is the same draw whatever its size.
    const int drawn_size = *rng.pick(std::vector<int>(FLOOR_SIZES.begin(), FLOOR_SIZES.end()));
    const int seed = rng.randi_range(MIN_SEED, MAX_SEED);
    const std::int64_t floor = game_.game_progress().v1_current_floor;
    // Floor 1 is size 3 and floor 2 is size 5, whatever was drawn; from floor 3 on the drawn size
    // counts.
    const int size = floor == 1 ? 3 : floor == 2 ? 5 : drawn_size;
    // Each floor asked for afresh may fall back once. The fallback itself calls
    // load_dungeon_map_with_seed() directly, so that this reset does not wipe out its mark.
    rebuilding_refused_floor_ = false;
    load_dungeon_map_with_seed(seed, size);
}

void MainGameScreen::load_dungeon_map_with_seed(int new_seed, int map_size) {
    eng::log_info(LOG, "Loading dungeon map with seed: " + std::to_string(new_seed));
    GameManager& manager = game_.game_manager();
    // A seed of -1 keeps the one the manager already holds, so the same floor can be built again.
    if (new_seed != -1) manager.current_dungeon_seed = new_seed;
    // Must come before the new roots are added: it queues every floor root it finds in the
    // containers and would take the new ones as well.
    clear_current_maps();
    manager.current_map_size = map_size;

    // Three copies of one scene, told apart by a single flag each, which is set before the copy
    // enters the tree. No seed or size is handed over here; both already stand in the manager.
    std::unique_ptr<FloorRoot> mask = dungeon_map_packed_scene_.instantiate();
    mask->visibility_mask_version = true;
    std::unique_ptr<FloorRoot> fog = dungeon_map_packed_scene_.instantiate();
    fog->fog_version = true;
    std::unique_ptr<FloorRoot> lit = dungeon_map_packed_scene_.instantiate();
    lit->lit_version = true;
    // Before it enters the tree: a refused size is reported as the root is added.
    lit->generator().generation_complete.connect([this](const GenerationResult& r) { on_lit_generation_complete(r); },
                                                 this);
    visibility_container_->add_child(std::move(mask));
    fog_container_->add_child(std::move(fog));
    lit_container_->add_child(std::move(lit));
    show_dungeon_minimap();
}

void MainGameScreen::on_lit_generation_complete(const GenerationResult& result) {
    // A floor that passed needs nothing from this screen; the rest of its loading goes on by
    // itself.
    if (result.passed()) return;
    auto run = recover_from_refused_floor(result);
    (void)run;
}

// Takes the result by value because it is read after the wait, when the reference the signal
// handed over may no longer be valid.
eng::Task<> MainGameScreen::recover_from_refused_floor(GenerationResult result) {
    // The player waits under a closed wipe that only a standing floor opens. The views are
    // rebuilt from the next frame, outside the generator that reported.
    co_await eng::next_frame();
    // The first refusal builds the fallback floor. A refusal of the fallback, or a failure that is
    // not a refusal, goes on to the village below, so the recovery cannot loop.
    if (result.refused && !rebuilding_refused_floor_) {
        // The refused size may itself lie out of range, so it is brought to the nearest allowed
        // one before a seed is looked up for it.
        const int size = std::clamp(result.size, MIN_FLOOR_SIZE, MAX_FLOOR_SIZE);
        const std::int64_t seed = default_fallback_seeds(size).front();
        eng::log_error(LOG, fmt::format("The generator refused a floor of size {}; building the fallback floor of "
                                        "size {} (seed {})",
                                        result.size, size, seed));
        rebuilding_refused_floor_ = true;
        load_dungeon_map_with_seed(static_cast<int>(seed), size);
        co_return;
    }
    eng::log_error(LOG, fmt::format("No floor could be built (size {}, seed {}); returning to the village", result.size,
                                    result.requested_seed));
    rebuilding_refused_floor_ = false;
    // With the roots queued has_floor() turns false, so the next descent builds a new floor
    // instead of resuming the failed one.
    clear_current_maps();
    // As a portal does: the village, and the wipe opens on it.
    game_.signal_bus().load_village_screen.emit(VillageLoadState::PORTAL);
}

void MainGameScreen::clear_current_maps() {
    free_floor_roots(visibility_container_);
    free_floor_roots(fog_container_);
    free_floor_roots(lit_container_);
    // Prompts that were shown have been moved out of their floor into this layer, so freeing the
    // floor roots does not free them. Outside a tree there is no group to search, and only the
    // roots are cleared.
    if (eng::Node* prompts = tree() ? tree()->get_first_node_in_group(std::string(PROMPT_CANVAS_GROUP)) : nullptr)
        for (const auto& child : prompts->children()) child->queue_free();
}

// ---- panels and windows ----------------------------------------------------------------------------

void MainGameScreen::show_battle_screen(Character*) {
    // The battle screen takes its enemy from the run holder.
    if (auto battle = parts_.make_battle_screen()) battle_layer_->add_child(std::move(battle));
}

void MainGameScreen::show_dungeon_minimap() {
    minimap_dungeon_->show();
    minimap_village_->hide();
}

void MainGameScreen::show_alt_minimap() {
    minimap_dungeon_->hide();
    minimap_village_->show();
}

// Titles, pictures and drawing switch as one set, so one side is shown and the other rests. The
// minimaps are left to the caller, since a special room shows the alternative one while its floor
// is in view.
void MainGameScreen::show_dungeon_titles(bool dungeon) {
    dungeon_title_->set_visible(dungeon);
    village_title_->set_visible(!dungeon);
    // The village's picture covers the floor's while the village is shown.
    village_texture_->set_visible(!dungeon);
    lit_texture_->set_visible(dungeon);
    fog_texture_->set_visible(dungeon);
    // A view nobody sees is not drawn.
    village_viewport_->set_update(!dungeon);
    lit_viewport_->set_update(dungeon);
    fog_viewport_->set_update(dungeon);
}

void MainGameScreen::free_village() {
    // No group test here, unlike for the floors: whatever the container holds goes. Called before
    // a village is added, it keeps an earlier one from standing under the new one.
    for (const auto& child : village_container_->children()) child->queue_free();
}

void MainGameScreen::play_track(MusicTrack::Id track) {
    if (AudioManager* audio = AudioManager::of(game_)) audio->play_track(track);
}

void MainGameScreen::window_focus(MainUIwindow window_to_focus) {
    GameManager& manager = game_.game_manager();
    // Going back to the dungeon window ends the WINDOW escape state; any other escape state is
    // kept, and so is WINDOW when a different window takes the focus.
    if (window_to_focus == MainUIwindow::DUNGEON && manager.current_esc_state == GameState::ESCState::WINDOW)
        manager.current_esc_state = GameState::ESCState::NONE;
    // The event comes back to this screen through on_main_ui_window_focus(), which restyles the
    // map window. A focus event from elsewhere on the bus takes the same path.
    game_.signal_bus().main_ui_window_focus.emit(window_to_focus);
}

bool MainGameScreen::on_unhandled_input(eng::InputEvent& event) {
    const State state = game_.game_manager().state.current_state();
    if (is_queued_for_deletion()) return false;
    // The focus keys work only while the hero can walk about, on a floor or in the village.
    if (state != State::EXPLORE && state != State::VILLAGE) return false;
    for (const FocusKey& key : FOCUS_KEYS) {
        // The first entry of the table that matches wins, and the search ends there.
        if (!event.is_action_pressed(key.action)) continue;
        window_focus(key.window);
        return true;
    }
    return false;
}

void MainGameScreen::on_main_ui_window_focus(MainUIwindow window) {
    apply_window_state(window == MainUIwindow::DUNGEON ? ThemeManager::ACTIVE : ThemeManager::INACTIVE);
}

void MainGameScreen::apply_window_state(std::string_view state) {
    // The hidden pictures get the state too, so a later change between floor and village shows the
    // right look without another call.
    for (eng::CanvasItem* item :
         std::initializer_list<eng::CanvasItem*>{lit_texture_, fog_texture_, village_texture_, dungeon_window_})
        theme_.apply_state(*item, state);
}

void MainGameScreen::on_torchlight_tier_changed(TorchlightTier tier) {
    // Only the tier NONE dims the picture; a change to any other tier lifts the dimming again.
    theme_.set_dimmed(*lit_texture_, tier == TorchlightTier::NONE);
}

// ---- the sequences ---------------------------------------------------------------------------------

eng::Task<bool> MainGameScreen::await_event(eng::Signal<>& signal, double limit, std::string_view what) {
    bool came = false;
    eng::Connection connection = signal.connect([&came] { came = true; }, this, eng::CONNECT_ONE_SHOT);
    // Measured on the tree's clock. The 1e-9 in the loop treats a time that rounding leaves just
    // short of the deadline as having reached it, which saves a needless frame. A limit of 0
    // returns false without waiting.
    const double deadline = tree()->time() + limit;
    while (!came && tree()->time() + 1e-9 < deadline) co_await eng::next_frame();
    // After a timeout the connection is still live and its lambda refers to the local `came`, so
    // it has to go before the coroutine ends.
    connection.disconnect();
    if (!came)
        eng::log_warn(LOG, fmt::format("{} did not come within {} s; the screen goes on without it", what, limit));
    co_return came;
}

eng::Task<> MainGameScreen::fade_and_wait(FadeDirection direction, std::string_view sequence) {
    const bool finished = co_await game::full_screen_fade(game_.signal_bus(), direction, SCREEN_FADE);
    if (finished) co_return;
    // Another part's fade request stopped ours, which will never report its end.
    eng::log_warn(LOG, fmt::format("the fade {} of {} was overtaken by another fade request; the sequence goes on",
                                   direction == FadeDirection::IN ? "in" : "out", sequence));
}

eng::Task<> MainGameScreen::load_village_screen(VillageLoadState load_state) {
    SignalBus& bus = game_.signal_bus();
    game_.game_manager().set_current_screen(Screen::VILLAGE);
    // Only death gives up the floor. For the other states its roots stay in their containers,
    // where has_floor() finds them on the way back.
    if (load_state == VillageLoadState::DEATH) clear_current_maps();
    free_village();
    if (auto village = parts_.make_village_scene()) village_container_->add_child(std::move(village));
    show_dungeon_titles(false);
    show_alt_minimap();
    play_track(MusicTrack::Id::VILLAGE);
    // run_death_sequence() leaves the full-screen fade closed, so it is the fade and not the
    // circle wipe that has to open here.
    if (load_state == VillageLoadState::DEATH) {
        bus.full_screen_fade_out_requested.emit(SCREEN_FADE);
        co_return;
    }
    bus.circle_wipe_out.emit();
    // Only a new run has the opening message, and it is held back until the wipe has fully opened.
    if (load_state != VillageLoadState::NEW_RUN) co_return;
    // The wipe is part of this screen and answers every request.
    co_await bus.circle_wipe_out_finished;
    bus.show_message_new_legend_steps.emit();
}

eng::Task<> MainGameScreen::load_dungeon_screen() {
    SignalBus& bus = game_.signal_bus();
    GameManager& manager = game_.game_manager();
    // Settled before the wait and used after it: a floor kept from before the village is resumed,
    // otherwise a new one is built.
    const bool resume = has_floor();
    // Everything after the wait happens behind the closed circle, so the exchange of village and
    // floor is not seen.
    bus.circle_wipe_in.emit();
    co_await bus.circle_wipe_in_finished;
    play_track(MusicTrack::Id::DUNGEON);
    if (!resume) {
        show_dungeon_minimap();
        manager.set_current_screen(Screen::DUNGEON);
        free_village();
        // Comes before the map is loaded, so the battle and stairs connections and the manager's
        // viewport are in place when the floor appears.
        prepare_new_dungeon(static_cast<int>(game_.game_progress().v1_current_floor));
        load_dungeon_map();
        show_dungeon_titles(true);
        // The wipe stays closed until the new floor's minimap is ready.
        co_return;
    }
    // The floor, its objects and the hero's place are as they were left.
    manager.set_current_screen(Screen::DUNGEON);
    free_village();
    show_dungeon_titles(true);
    if (manager.in_special_room)
        show_alt_minimap();
    else
        show_dungeon_minimap();
    // No floor is generated on this path, so this method opens the wipe itself. The earlier
    // preparation still holds as well, since its connections were kept.
    bus.circle_wipe_out.emit();
}

eng::Task<> MainGameScreen::load_first_time_intro_screen() {
    SignalBus& bus = game_.signal_bus();
    message_layer_->show_authored();
    if (AudioManager* audio = AudioManager::of(game_)) audio->music_fade_out(INTRO_MUSIC_FADE);
    co_await eng::wait(INTRO_HOLD);
    co_await fade_and_wait(FadeDirection::IN, "the introduction");
    // The message goes while the fade covers the screen; the request after it uncovers the view.
    message_layer_->hide_message();
    bus.full_screen_fade_out_requested.emit(SCREEN_FADE);
    // Before the tutorial is complete the roll puts the tutorial floor's configuration in force.
    floor_events_.roll_floor_config();
    // Sent last, after the roll, so the configuration is settled before a floor is loaded. It
    // starts load_dungeon_screen() through this screen's own handler.
    bus.load_dungeon_screen.emit();
}

eng::Task<> MainGameScreen::run_death_sequence() {
    SignalBus& bus = game_.signal_bus();
    // May be null; the sequence then runs the same steps without sound.
    AudioManager* audio = AudioManager::of(game_);
    if (audio) audio->music_fade_out(DEATH_MUSIC_FADE);
    co_await eng::wait(DEATH_PAUSE);
    bus.play_hero_on_map_death_animation.emit();
    // The limit keeps the player from being stuck on the map if the animation never reports its
    // end.
    co_await await_event(bus.hero_death_animation_finished, DEATH_ANIMATION_LIMIT, "hero_death_animation_finished");
    co_await fade_and_wait(FadeDirection::IN, "the death sequence");
    play_track(MusicTrack::Id::SILENT);
    // Put up between a fade in and a fade out, so the message is uncovered together with the view
    // and does not pop up over the map.
    message_layer_->show_message(std::string(YOU_DIED_TEXT));
    co_await fade_and_wait(FadeDirection::OUT, "the death sequence");
    co_await eng::wait(YOU_DIED_HOLD);
    co_await fade_and_wait(FadeDirection::IN, "the death sequence");
    play_track(MusicTrack::Id::TITLE);
    message_layer_->hide_message();
    // The last fade in has no fade out here: the screen stays covered until load_village_screen()
    // with DEATH asks for it.
    bus.show_overlay_death_summary.emit();
    // The floor is cleared only now, because the death animation played on it and the view was
    // uncovered again behind the message.
    clear_current_maps();
}

}  // namespace game
