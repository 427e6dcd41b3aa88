/*
 * Simple replacements for the village, a minimap panel and the class select, which keep the game's
 * signals going without the full screens. The village announces itself when ready, then polls the
 * input each frame until one use of the exit has been triggered. The class select emits its signal
 * and removes itself. The minimap panel is purely visual.
 */
#include "app/stand_ins.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/exits/village_exit.hpp"
#include "engine/input.hpp"
#include "engine/label.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"

namespace app {

namespace {

using State = game::GameState::State;
constexpr eng::Color TEXT_HIGH{1, 1, 0, 1};  // the palette's high tone
constexpr const char* PANEL_PICTURE = "UI/Assets/panel_frame.png";
constexpr float PANEL_MARGIN = 12;

}  // namespace

// ---- village --------------------------------------------------------------------------------------

VillageStandIn::VillageStandIn(game::Game& game, game::ThemeManager& theme)
    : eng::Node2D("VillageStandIn"), game_(game) {
    auto* picture = add<eng::Sprite>("VillagePicture");
    picture->set_texture(PICTURE);
    picture->set_position(PICTURE_CENTRE);
    auto* hint = add<eng::Label>("EmbarkHint");
    hint->set_rect({HINT_POSITION, HINT_SIZE});
    hint->set_horizontal_alignment(eng::HAlign::CENTER);
    hint->set_font_size(36);
    hint->set_color(TEXT_HIGH);
    hint->set_text_key("village_stand_in_embark");
    // exit_ is a plain pointer to a child node, kept so that process() can trigger the exit later.
    exit_ = add<game::VillageExit>(game, theme, game::VillageExit::Kind::EMBARK);
    exit_->set_position(EXIT_POSITION);
}

void VillageStandIn::ready() {
    // The flag is cleared before the signal goes out, so listeners to village_screen_loaded
    // already see the hero outside a special room.
    game_.game_manager().in_special_room = false;
    game_.signal_bus().village_screen_loaded.emit();
}

void VillageStandIn::process(double) {
    // embarked_ is not reset, so one village instance uses its exit at most once. The tree check
    // also covers the input access below.
    if (embarked_ || !tree()) return;
    // As every interactable: only in play, so never while a wipe works.
    if (game_.game_manager().state.current_state() != State::EXPLORE) return;
    if (!tree()->input().is_action_just_released("interact")) return;
    // Set before the call, so nothing that runs during the interaction can start a second one
    // through process().
    embarked_ = true;
    auto use = exit_->_on_interact_component_interacted();
    (void)use;  // owned by the exit
}

// ---- minimap panels ---------------------------------------------------------------------------------

MinimapStandIn::MinimapStandIn(std::string name, std::string title_key) : eng::Control(std::move(name)) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* frame = add<eng::NinePatchRect>("Frame");
    frame->set_texture(PANEL_PICTURE);
    frame->set_patch_margins({PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN});
    frame->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    // The title is a child of the frame, not of the panel itself, so its full-rect preset is
    // relative to the frame.
    auto* title = frame->add<eng::Label>("Title");
    title->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    title->set_horizontal_alignment(eng::HAlign::CENTER);
    title->set_vertical_alignment(eng::VAlign::CENTER);
    title->set_font_size(32);
    title->set_color(TEXT_HIGH);
    title->set_text_key(std::move(title_key));
}

// ---- class select -----------------------------------------------------------------------------------

void ClassSelectStandIn::ready() {
    game_.signal_bus().set_character_panel_info_visible.emit(true);
    // The node has nothing left to do once the signal is out. queue_free() defers the deletion, so
    // this method can still return normally.
    queue_free();
}

}  // namespace app
