/*
 * Builds a hidden layer with a framed panel over the whole canvas and a wrapping label centred in
 * it. Showing a message swaps the label's text key and makes the layer visible.
 */
#include "dungeon/full_screen_message_layer.hpp"

#include "engine/label.hpp"
#include "engine/renderer.hpp"
#include "engine/texture_rect.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {
// Yellow names the palette's high tone: the text follows the theme.
constexpr eng::Color TEXT_HIGH{1, 1, 0, 1};
}  // namespace

FullScreenMessageLayer::FullScreenMessageLayer(ThemeManager& theme)
    : eng::CanvasLayer("FullScreenMessageLayer", LAYER), theme_(theme) {
    // The panel's colours come from its own material, which the theme writes.
    panel_ = add<eng::NinePatchRect>("FullScreenMessage");
    panel_->set_material(std::make_shared<eng::Material>());
    panel_->set_texture(std::string(PANEL_PICTURE));
    panel_->set_patch_margins({PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN});
    panel_->set_rect({{0, 0}, {eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H}});
    label_ = panel_->add<eng::Label>("FullScreenMessageLabel");
    // Splits the spare width evenly: on a canvas 1600 wide, a label of 1200 would start at 200.
    label_->set_rect({{(eng::Renderer::CANVAS_W - LABEL_WIDTH) / 2, 0}, {LABEL_WIDTH, eng::Renderer::CANVAS_H}});
    label_->set_autowrap(true);
    label_->set_horizontal_alignment(eng::HAlign::CENTER);
    label_->set_vertical_alignment(eng::VAlign::CENTER);
    label_->set_font_size(FONT_SIZE);
    label_->set_color(TEXT_HIGH);
    label_->set_text_key(std::string(AUTHORED_TEXT));
    set_visible(false);
}

void FullScreenMessageLayer::ready() {
    // Needs the material set in the constructor, since the theme writes the panel's colours there.
    theme_.apply_state(*panel_, ThemeManager::ACTIVE);
}

void FullScreenMessageLayer::show_authored() {
    show_message(std::string(AUTHORED_TEXT));
}

void FullScreenMessageLayer::show_message(std::string key) {
    // The text changes before the layer shows, so the previous message does not appear; on a
    // visible layer this just replaces the text.
    label_->set_text_key(std::move(key));
    set_visible(true);
}

}  // namespace game
