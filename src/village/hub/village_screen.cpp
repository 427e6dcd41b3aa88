/*
 * Builds the village once and then fits it to the run's progress. The constructor makes the full
 * set of nodes, with lit windows, villagers and tutorial parts hidden; ready() needs the parents,
 * so the dimming material, the return exit and the first grid are settled there. It then starts
 * arrive(), which connects the bus, frees or shows parts by tutorial progress and applies the
 * population. Whatever changes which buildings stand must be followed by rebuild_grid(), as
 * update_pop() does, or the walkable tiles no longer match the picture.
 */
#include "village/hub/village_screen.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/quest_manager.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/exits/village_exit.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/main_game_screen.hpp"
#include "engine/canvas.hpp"
#include "engine/label.hpp"
#include "engine/material.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"
#include "engine/tween.hpp"
#include "engine/viewport.hpp"
#include "floor/nav_layer.hpp"
#include "ui/tween_curves.hpp"
#include "village/hub/village_actor.hpp"
#include "village/hub/village_walker.hpp"

namespace game {

namespace {

using State = GameState::State;

constexpr const char* GROUND_PICTURE = "Village/ground.png";
constexpr const char* BORDER_PICTURE = "Village/hedge.png";
constexpr const char* LAMP_PICTURE = "Village/lamp.png";
constexpr const char* NOTE_PICTURE = "Village/quest_note.png";
constexpr const char* INTRO_TEXT = "village_intro_overlay";
// The whole village is a single chunk of the grid under this id; rebuild_grid() replaces it under
// the same id.
constexpr const char* ROOM_ID = "village";

// A building stands on 3 x 2 tiles from its top-left tile; a vendor's has its vendor's name.
struct BuildingRow {
    // The key building() searches by; arrive(), update_pop() and LIT_HOUSES repeat these names, so
    // a rename must reach them too.
    std::string_view name;
    std::string_view picture;
    eng::Vec2i tile;
    std::string_view vendor;
};
constexpr eng::Vec2i BUILDING_TILES{3, 2};
constexpr std::array<BuildingRow, 8> BUILDINGS{{
    {"VillageHouse1", "Village/house.png", {1, 1}, ""},
    {"VillageHouse2", "Village/house.png", {5, 1}, ""},
    {"VillageABuildingShop1Bagman", "Village/shop_bagman.png", {9, 1}, "Bagman"},
    {"VillageHouse3", "Village/house.png", {13, 1}, ""},
    {"VillageHouse4", "Village/house.png", {16, 1}, ""},
    {"VillageABuildingShop4", "Village/shop_forge.png", {1, 8}, "ItemUpgrade"},
    {"VillageABuildingShop5", "Village/shop_camp.png", {12, 8}, "Bonfire"},
    {"VillageABuildingShop3", "Village/shop_tent.png", {16, 8}, "Cultist"},
}};
// The lit windows of the four houses, in the order the population lights them.
constexpr std::array<std::string_view, 4> LIT_HOUSES{"VillageHouse1", "VillageHouse3", "VillageHouse2",
                                                     "VillageHouse4"};
constexpr const char* LIT_PICTURE = "Village/house_lit.png";

struct ActorPlace {
    VillageActor::Row row;
    eng::Vec2i tile;
};
// The names are the keys for actor(). A vendor with a shop stands just below its middle column:
// the shop at {9, 1} covers columns 9 to 11 and rows 1 to 2, so the Bagman is at {10, 3}. Moving a
// shop means moving its vendor as well.
constexpr std::array<ActorPlace, 6> ACTORS{{
    {{"Bagman", "Village/bagman.png", "interact_talk", "UI/VendorOverlays/bagman_overlay", true}, {10, 3}},
    {{"ItemUpgrade", "Village/archway.png", "interact_talk", "UI/VendorOverlays/shop_upgrades"}, {2, 10}},
    {{"Bonfire", "Village/bonfire.png", "interact_talk", "UI/VendorOverlays/shop_bonfire"}, {13, 10}},
    {{"Cultist", "Village/cultist.png", "interact_talk", "UI/VendorOverlays/cultist_overlay"}, {17, 10}},
    {{"Researcher", "Village/researcher.png", "interact_talk", "UI/VendorOverlays/researcher_overlay"}, {7, 10}},
    {{"QuestBoard", "Village/quest_board.png", "interact_quest_board", "UI/VendorOverlays/quest_board_overlay"},
     {6, 4}},
}};
// The notes pinned on the board, from its centre, as many as the board can offer.
constexpr std::array<eng::Vec2, 4> NOTE_PLACES{{{-18, -14}, {10, -16}, {-12, 8}, {16, 6}}};

// Villagers appear in this order as the population grows, the first at a population of 2 and the
// fifth at 6.
constexpr std::array<eng::Vec2i, 5> WALKER_TILES{{{3, 5}, {14, 5}, {8, 7}, {4, 12}, {15, 12}}};
// What the village shows once the tutorial is done: lamps along the square.
constexpr std::array<eng::Vec2i, 3> LAMP_TILES{{{8, 4}, {12, 4}, {9, 9}}};

constexpr eng::Vec2 INTRO_TEXT_POSITION{196, 420};
constexpr eng::Vec2 INTRO_TEXT_SIZE{1000, 160};

// A node queued for deletion still exists for a while, so a search can still find it. Treating it
// as gone lets arrive() free a part and the steps after it, rebuild_grid() among them, at once
// behave as if it were no longer there.
template <class T>
T* live(T* node) {
    return node && !node->is_queued_for_deletion() ? node : nullptr;
}

}  // namespace

// The walkers share one generator, so the same seed and population start the same sequence: seed 7
// with population 3 gives 7 * 31 + 3 = 220. The grid handed to walkers and hero is still empty
// here and is filled in ready(). build_buildings() and build_actors() set the parents that
// building() and actor() search, so neither lookup may be used before them.
VillageScreen::VillageScreen(Game& game, ThemeManager& theme, const SceneCatalogue& scenes)
    : eng::Node2D("VillageScreen"),
      game_(game),
      theme_(theme),
      scenes_(scenes),
      // Seeded from the run, drawing nothing from the gameplay source.
      walker_rng_(static_cast<std::uint64_t>(game.game_manager().current_dungeon_seed) * 31u +
                  static_cast<std::uint64_t>(game.game_progress().v1_population)) {
    build_ground();
    build_buildings();
    build_intro_parts();
    build_exits();
    build_actors();
    build_walkers();
    hero_ = add<HeroActor>(game, grid_, Screen::VILLAGE);
    hero_->set_position(tile_centre(HERO_ARRIVAL));
    // The village is wider than the map view: the view follows the hero, kept on the drawn ground.
    camera_ = hero_->add<eng::Camera2D>("VillageCamera");
    // The limits are the drawn map in pixels: 21 * 68 = 1428 wide and 15 * 68 = 1020 high.
    camera_->set_limits(0, 0, static_cast<float>(MAP_TILES.x) * TILE, static_cast<float>(MAP_TILES.y) * TILE);
}

// The dimmed material may belong to the main screen's picture and outlive the village, so a
// running fade is stopped rather than left writing to it.
VillageScreen::~VillageScreen() {
    if (dim_tween_) dim_tween_->kill();
}

eng::Vec2 VillageScreen::tile_centre(eng::Vec2i tile) {
    // The half tile moves from the corner to the middle: {10, 6} gives (10.5 * 68, 6.5 * 68) =
    // (714, 442).
    return {(static_cast<float>(tile.x) + 0.5f) * TILE, (static_cast<float>(tile.y) + 0.5f) * TILE};
}

// ---- the scene ---------------------------------------------------------------------------------------

void VillageScreen::build_ground() {
    auto* ground = add<eng::Node2D>("Ground");
    for (int y = 0; y < MAP_TILES.y; ++y)
        for (int x = 0; x < MAP_TILES.x; ++x) {
            // The border is one tile thick at the left and top but two at the right and bottom:
            // columns 0, 19, 20 and rows 0, 13, 14. rebuild_grid() paints exactly the rest, so the
            // two must change together.
            const bool border = x == 0 || y == 0 || x >= MAP_TILES.x - 2 || y >= MAP_TILES.y - 2;
            auto* tile = ground->add<eng::Sprite>("Tile");
            tile->set_texture(border ? BORDER_PICTURE : GROUND_PICTURE);
            tile->set_position(tile_centre({x, y}));
        }
}

void VillageScreen::build_buildings() {
    buildings_ = add<eng::Node2D>("Buildings");
    for (const BuildingRow& row : BUILDINGS) {
        auto* building = buildings_->add<eng::Sprite>(std::string(row.name));
        building->set_texture(std::string(row.picture));
        // From the centre of the top-left tile to the centre of the 3 x 2 block is one tile right
        // and half a tile down. For tile {1, 1} that is (102, 102) + (68, 34) = (170, 136).
        building->set_position(tile_centre(row.tile) +
                               eng::Vec2{TILE * (BUILDING_TILES.x - 1) / 2, TILE * (BUILDING_TILES.y - 1) / 2});
    }
    // The lit windows, in the group's order; dark until the population lights them.
    for (std::string_view name : LIT_HOUSES) {
        // The result is used unchecked, so each name in LIT_HOUSES must have a row in BUILDINGS.
        eng::Node2D* house = building(name);
        auto* lit = house->add<eng::Sprite>("Lit");
        lit->set_texture(LIT_PICTURE);
        lit->add_to_group(std::string(LIT_GROUP));
        lit->hide();
    }
}

// Both parts start hidden because the constructor does not look at the tutorial's progress;
// arrive() shows one and frees the other.
void VillageScreen::build_intro_parts() {
    auto* intro = add<eng::Node2D>("IntroOverlay");
    auto* text = intro->add<eng::Label>("IntroText");
    text->set_rect({INTRO_TEXT_POSITION, INTRO_TEXT_SIZE});
    text->set_horizontal_alignment(eng::HAlign::CENTER);
    text->set_vertical_alignment(eng::VAlign::CENTER);
    text->set_autowrap(true);
    text->set_font_size(36);
    text->set_color({1, 1, 0, 1});
    text->set_text_key(INTRO_TEXT);
    intro->hide();
    auto* after = add<eng::Node2D>("AfterIntro");
    for (eng::Vec2i tile : LAMP_TILES) {
        auto* lamp = after->add<eng::Sprite>("Lamp");
        lamp->set_texture(LAMP_PICTURE);
        lamp->set_position(tile_centre(tile));
    }
    after->hide();
}

void VillageScreen::build_exits() {
    embark_exit_ = add<VillageExit>(game_, theme_, VillageExit::Kind::EMBARK);
    embark_exit_->set_position(tile_centre(EMBARK_TILE));
    // Stands on the very tile where the hero arrives. It is built in any case, and ready() removes
    // it again when no floor is kept.
    return_exit_ = add<VillageExit>(game_, theme_, VillageExit::Kind::RETURN);
    return_exit_->set_position(tile_centre(HERO_ARRIVAL));
    // Its protection ends when the hero's body first leaves it, so its area must see him.
    InteractComponent::watch_hero_body(*return_exit_->area());
}

void VillageScreen::build_actors() {
    actors_ = add<eng::Node2D>("Actors");
    for (const ActorPlace& place : ACTORS) {
        auto* actor = actors_->add<VillageActor>(game_, theme_, scenes_, place.row);
        actor->set_position(tile_centre(place.tile));
    }
    VillageActor* board = actor("QuestBoard");
    // Hidden until arrive() either shows the board or frees it. The notes are its children, so
    // they are placed from its centre and go with it.
    board->hide();
    for (eng::Vec2 place : NOTE_PLACES) {
        auto* note = board->add<eng::Sprite>("QuestNote");
        note->set_texture(NOTE_PICTURE);
        note->set_position(place);
        note->add_to_group(std::string(QBOARD_GROUP));
    }
}

void VillageScreen::build_walkers() {
    auto* walkers = add<eng::Node2D>("Walkers");
    for (eng::Vec2i tile : WALKER_TILES) {
        // Walkers take their tiles from the same grid as the hero, so a shop that opens closes its
        // tiles to both.
        auto* walker = walkers->add<VillageWalker>(game_, grid_, walker_rng_);
        walker->set_position(tile_centre(tile));
        walker->add_to_group(std::string(WALKER_GROUP));
        walker->hide();
    }
}

VillageActor* VillageScreen::actor(std::string_view name) const {
    return live(dynamic_cast<VillageActor*>(actors_->find_child(name, false)));
}

eng::Node2D* VillageScreen::building(std::string_view name) const {
    return live(dynamic_cast<eng::Node2D*>(buildings_->find_child(name, false)));
}

eng::Node2D* VillageScreen::intro_overlay() const {
    return live(dynamic_cast<eng::Node2D*>(find_child("IntroOverlay", false)));
}

eng::Node2D* VillageScreen::after_intro() const {
    return live(dynamic_cast<eng::Node2D*>(find_child("AfterIntro", false)));
}

// Before ready() has taken a material this reads 0, the undimmed value.
float VillageScreen::dim_progress() const {
    return material_ ? material_->get_float(DIM_PARAMETER, 0.0f) : 0.0f;
}

// Builds a fresh layer instead of patching the old one, so tiles of a shop that has closed or been
// freed become walkable again. Columns 1 to 18 and rows 1 to 12 are painted, then what stands is
// cut out: the house at {5, 1} takes columns 5 to 7 of rows 1 and 2. Characters are not cut out
// here, since they block through their own bodies.
void VillageScreen::rebuild_grid() {
    auto layer = std::make_shared<NavLayer>(eng::Vec2{});
    for (int y = 1; y < MAP_TILES.y - 2; ++y)
        for (int x = 1; x < MAP_TILES.x - 2; ++x) layer->paint({x, y});
    for (const BuildingRow& row : BUILDINGS) {
        const eng::Node2D* standing = building(row.name);
        // A shop below its population threshold is hidden, and its six tiles stay walkable.
        if (!standing || !standing->is_visible()) continue;
        for (int dy = 0; dy < BUILDING_TILES.y; ++dy)
            for (int dx = 0; dx < BUILDING_TILES.x; ++dx) layer->erase({row.tile.x + dx, row.tile.y + dy});
    }
    // The lamps of the square stand in the way too, once they are up.
    if (const eng::Node2D* after = after_intro(); after && after->is_visible())
        for (eng::Vec2i tile : LAMP_TILES) layer->erase(tile);
    grid_.unregister_chunk(ROOM_ID);
    grid_.register_chunk({ROOM_ID, std::move(layer)});
}

// Climbs the parents, so it finds nothing until the village is in the tree. Null is a valid
// answer: floor_kept() is then false and the dimming falls back to the village itself.
MainGameScreen* VillageScreen::main_screen() const {
    for (eng::Node* n = parent(); n; n = n->parent())
        if (auto* screen = dynamic_cast<MainGameScreen*>(n)) return screen;
    return nullptr;
}

// A portal trip keeps the floor for the return, and the hero arrives on the way back to it.
bool VillageScreen::floor_kept() const {
    const MainGameScreen* screen = main_screen();
    return screen && screen->has_floor();
}

// The dimming darkens the picture that shows the village, as the map's own dimming does: a
// material on the village itself would take the place of the palette its view hands it.
void VillageScreen::take_dim_material() {
    eng::CanvasItem* picture = this;
    if (MainGameScreen* screen = main_screen(); screen && screen->village_texture())
        picture = screen->village_texture();
    // A material already on the picture is kept, so its other parameters survive; only the dimming
    // is reset to 0.
    if (!picture->material()) picture->set_material(std::make_shared<eng::Material>());
    material_ = picture->material();
    material_->set_parameter(DIM_PARAMETER, 0.0);
}

// ---- arrival -----------------------------------------------------------------------------------------

void VillageScreen::ready() {
    // The material must be taken before arrive() runs: a hero who arrives in state DEAD is dimmed
    // there, and start_dim() does nothing without a material.
    camera_->make_current();
    take_dim_material();
    // The way back stands only while a portal trip keeps the floor.
    if (!floor_kept()) {
        return_exit_->queue_free();
        // Cleared at once, so return_exit() gives null instead of a node about to be freed.
        return_exit_ = nullptr;
    }
    rebuild_grid();
    auto run = arrive();
    (void)run;  // owned by the village
}

// Runs straight through unless the condition near its end makes it wait for the circle wipe; in
// that case finish_arrival() comes only after the wipe. The references held across the wait stay
// valid because the game must outlive the village.
eng::Task<> VillageScreen::arrive() {
    SignalBus& bus = game_.signal_bus();
    GameManager& manager = game_.game_manager();
    GameProgress& progress = game_.game_progress();
    bus.village_screen_loaded.emit();
    bus.gamestate_changed.connect([this](State s) { toggle_dim(s); }, this);
    bus.pop_update.connect([this] { update_pop(); }, this);
    if (manager.hero) manager.hero->calc_modified_stats();
    bus.rebuild_item_bag.emit();
    bus.main_ui_window_focus.connect([this](GlobalEnums::MainUIwindow w) { window_focus(w); }, this);
    // Before the tutorial is complete the bagman and his shop are removed. This has to come before
    // update_pop(), whose grid then leaves the shop's tiles open.
    if (!progress.tutorial_floor_complete) {
        if (VillageActor* bagman = actor("Bagman")) bagman->queue_free();
        if (eng::Node2D* shop = building("VillageABuildingShop1Bagman")) shop->queue_free();
    }
    auto save = progress.save_game();
    (void)save;  // a save already running drops this one
    // A state entered before the connection above sends this village no signal, so the dimming for
    // DEAD is started by hand.
    if (manager.state.current_state() == State::DEAD) {
        bus.set_character_panel_info_visible.emit(false);
        bus.clear_log.emit();
        toggle_dim(State::DEAD);
    }
    manager.in_special_room = false;
    if (progress.tutorial_floor_complete) {
        if (eng::Node2D* intro = intro_overlay()) intro->queue_free();
        if (eng::Node2D* after = after_intro()) after->show();
        if (VillageActor* board = actor("QuestBoard")) board->show();
    } else {
        if (eng::Node2D* intro = intro_overlay()) intro->show();
        if (eng::Node2D* after = after_intro()) after->queue_free();
        if (VillageActor* board = actor("QuestBoard")) board->queue_free();
    }
    // Comes after the lamps have been shown or freed, since the grid it rebuilds cuts out their
    // tiles only while they are visible.
    update_pop();
    manager.set_current_screen(Screen::VILLAGE);
    if (progress.tutorial_floor_complete && progress.steps_taken_this_run <= 1 && progress.lastrun_displayed_stats) {
        co_await bus.circle_wipe_out_finished;
        if (manager.hero) manager.hero->calc_modified_stats();
        // Connected after the wait, so a message closed during the wipe does not set these off.
        bus.overlay_message_closed.connect([&bus] { bus.rebuild_item_bag.emit(); }, this, true);
        bus.overlay_message_closed.connect(
            [this] {
                if (GameManager& m = game_.game_manager(); m.hero) m.hero->calc_modified_stats();
            },
            this, true);
    }
    finish_arrival();
}

// The signal reports later changes only, so the board is also counted once here.
void VillageScreen::finish_arrival() {
    game_.signal_bus().qboard_update.connect([this] { update_board(); }, this);
    update_board();
    GameManager& manager = game_.game_manager();
    // The upgrade vendor draws a new offer on each visit.
    manager.vendor_upgrade_item = nullptr;
    manager.vendor_upgrade_item_purchased = false;
}

// ---- population and the board ------------------------------------------------------------------------

void VillageScreen::update_pop() {
    const std::int64_t p = game_.game_progress().v1_population;
    set_shop_active(actor("Cultist"), building("VillageABuildingShop3"), p >= CULTIST_POPULATION);
    set_shop_active(actor("ItemUpgrade"), building("VillageABuildingShop4"), p >= ITEM_UPGRADE_POPULATION);
    set_shop_active(actor("Bonfire"), building("VillageABuildingShop5"), p >= BONFIRE_POPULATION);
    // The researcher keeps his shop here once he has been brought home.
    if (VillageActor* researcher = actor("Researcher")) researcher->set_active(game_.game_progress().saved_researcher);
    if (tree()) {
        for (std::string_view group : {LIT_GROUP, WALKER_GROUP}) {
            const std::vector<eng::Node*> members = tree()->get_nodes_in_group(std::string(group));
            // One less than the population, held at 0. Without the max, a population of 0 would
            // turn -1 into a huge unsigned count and show the whole group.
            const std::size_t shown = static_cast<std::size_t>(std::max<std::int64_t>(p - 1, 0));
            // Members past the count are left as they are: a falling population closes vendors
            // again but does not darken houses or hide villagers.
            for (std::size_t i = 0; i < members.size() && i < shown; ++i)
                if (auto* item = dynamic_cast<eng::CanvasItem*>(members[i])) item->show();
        }
    }
    rebuild_grid();
}

// Either pointer may be null, once the node is freed, and the other is still switched.
void VillageScreen::set_shop_active(VillageActor* npc, eng::Node2D* shop, bool active) {
    if (npc) npc->set_active(active);
    if (shop) {
        shop->set_visible(active);
        shop->set_process_mode(active ? eng::ProcessMode::INHERIT : eng::ProcessMode::DISABLED);
    }
}

void VillageScreen::update_board() {
    if (!tree()) return;
    const std::size_t n = game_.quest_manager().get_available_quests().size();
    const std::vector<eng::Node*> notes = tree()->get_nodes_in_group(std::string(QBOARD_GROUP));
    // Notes are shown from the first on: two quests show notes 0 and 1 and hide the rest, and more
    // than four quests still show four.
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (auto* note = dynamic_cast<eng::CanvasItem*>(notes[i])) note->set_visible(i < n);
}

// ---- dimming -----------------------------------------------------------------------------------------

void VillageScreen::toggle_dim(State state) {
    const bool in_play = state == State::EXPLORE || state == State::PRE_BATTLE || state == State::LOADING;
    start_dim(in_play ? 0.0 : 1.0, true);
}

void VillageScreen::window_focus(GlobalEnums::MainUIwindow window_to_focus) {
    start_dim(window_to_focus == GlobalEnums::MainUIwindow::DUNGEON ? 0.0 : 1.0, false);
}

void VillageScreen::start_dim(double to, bool tween) {
    if (!material_) return;
    // Stopped before anything else is written, or the old fade would go on overwriting the new
    // value.
    if (dim_tween_) dim_tween_->kill();
    dim_tween_.reset();
    if (!tween) {
        material_->set_parameter(DIM_PARAMETER, to);
        return;
    }
    const CPan& c_pan = game_.c_pan();
    dim_tween_ = eng::create_tween(this);
    dim_tween_->set_trans(to_transition(c_pan.ui_dim_trans))
        .set_ease(to_easing(c_pan.ui_dim_easing))
        .set_run_while_paused(true);
    // The fade holds its own share of the material and does not touch the village. It starts from
    // the current value, so there is no jump when it is reversed: a darkening stopped at 0.4 runs
    // back from 0.4 to 0, over the full duration.
    std::shared_ptr<eng::Material> material = material_;
    dim_tween_->tween_method<double>([material](double v) { material->set_parameter(DIM_PARAMETER, v); },
                                     dim_progress(), to, c_pan.ui_dim_duration);
}

}  // namespace game
