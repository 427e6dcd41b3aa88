/*
 * Builds the text view of an item and the picture tile that stands for it in a grid. Both create
 * their child controls in the constructor and read the public item pointer once, in ready(), so an
 * item assigned afterwards does not show. The panel then stays as it is, while the tile goes on
 * reacting to the pointer: it moves the border to itself and reports entering and leaving on the
 * signal bus.
 */
#include "hud/stand_alone/item_description_panel.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/ability.hpp"
#include "core/game.hpp"
#include "core/item.hpp"
#include "core/signal_bus.hpp"
#include "engine/texture_rect.hpp"
#include "hud/stand_alone/item_grid_button.hpp"
#include "ui/q_control.hpp"

namespace game {

namespace {

// Ties a stat's label key to the member that holds its value, so ready() can read any stat with
// one loop through the member pointer.
struct StatIconRow {
    const char* key;
    int ItemLevelStats::*field;
    eng::Vec2 cell;  // in the icon sheet
};
// The order here is the order of the rows in the panel. The two attack stats share one icon cell.
constexpr std::array<StatIconRow, 5> STAT_ICONS{{
    {"max_hp", &ItemLevelStats::max_hp, {0, 32}},
    {"min_attack", &ItemLevelStats::min_attack, {16, 0}},
    {"max_attack", &ItemLevelStats::max_attack, {16, 0}},
    {"armor", &ItemLevelStats::armor, {32, 0}},
    {"speed", &ItemLevelStats::speed, {0, 0}},
}};

// "max_hp" -> "Max Hp".
std::string capitalised(std::string_view key) {
    std::string out(key);
    bool start = true;
    for (char& c : out) {
        // Replaced before the tests below, so that the space sets start for the letter after it:
        // "min_attack" becomes "Min Attack".
        if (c == '_') c = ' ';
        // toupper is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char first.
        if (start && c != ' ') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return out;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

ItemDescriptionPanel::ItemDescriptionPanel() : VBoxContainer("ItemDescriptionPanel") {
    item_name_ = add<QLabel>("ItemName");
    item_stats_ = add<eng::VBoxContainer>("ItemStats");
    item_description_ = add<eng::Label>("ItemDescription");
    item_description_->set_autowrap(true);
}

// Without an item the panel keeps its empty labels. The rows are appended to item_stats_, not
// replaced.
void ItemDescriptionPanel::ready() {
    if (!item) return;
    item_name_->set_text_key(item->info.name);
    for (const StatIconRow& row : STAT_ICONS) {
        const int value = item->info.stat_bonuses.*row.field;
        // A stat the item does not change gets no row; a negative one does, with the minus sign
        // from to_string.
        if (value == 0) continue;
        auto* line = item_stats_->add<eng::HBoxContainer>("Stat");
        line->add<eng::TextureRect>("Icon")->set_texture(ICON_SHEET, {row.cell, {ICON_SIDE, ICON_SIDE}});
        line->add<QLabel>("Value")->set_text(std::to_string(value) + " " + capitalised(row.key));
    }
    std::string text;
    for (const auto& ability : item->abilities) {
        if (!ability) continue;
        // The break goes before each entry but the first, so the text has no trailing empty line,
        // and it stays empty when there is no ability to show.
        if (!text.empty()) text += "\n";
        text += ability->name.str() + " " + std::to_string(ability->effect_amount) + "  -  " +
                ability->current_description();
    }
    item_description_->set_text(text);
    item_description_->set_visible(!text.empty());
}

ItemGridTile::ItemGridTile(Game& game) : Control("ItemGridDisplayItem"), game_(game) {
    set_custom_minimum_size({SIZE, SIZE});
    set_size({SIZE, SIZE});
    picture_ = add<eng::TextureRect>("Picture");
    item_image_ = add<eng::TextureRect>("ItemImage");
    for (eng::TextureRect* p : {picture_, item_image_}) {
        p->set_rect({{0, 0}, {SIZE, SIZE}});
        p->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
        p->set_mouse_filter(eng::MouseFilter::IGNORE);
    }
    // All badges are created at the same spot in the upper right corner, x = 156 - 28 = 128, and
    // hidden. ready() only switches their visibility, so no picture is loaded there for them.
    for (std::size_t i = 0; i < BADGES.size(); ++i) {
        badges_[i] = add<eng::TextureRect>(BADGES[i]);
        badges_[i]->set_texture(std::string(BADGE_FOLDER) + lower(BADGES[i]) + ".png");
        badges_[i]->set_position({SIZE - 28, 4});
        badges_[i]->set_mouse_filter(eng::MouseFilter::IGNORE);
        badges_[i]->hide();
    }
    auto* border = add<eng::NinePatchRect>("SelectedBorder");
    border->set_texture(BORDER_PICTURE);
    border->set_patch_margins({4, 4, 4, 4});
    border->set_rect({{0, 0}, {SIZE, SIZE}});
    border->set_mouse_filter(eng::MouseFilter::IGNORE);
    border_ = border;
    button_ = add<ItemGridButton>(game_);
    mouse_entered.connect([this] { on_mouse_entered(); }, this);
    mouse_exited.connect([this] { on_mouse_exited(); }, this);
}

void ItemGridTile::ready() {
    border_->hide();
    set_size({SIZE, SIZE});
    if (!item) return;
    picture_->set_texture(item->info.texture);
    item_image_->set_texture(item->info.texture);
    button_->item = item;
    // An empty list or a null first ability gives an empty name, which leaves all badges hidden.
    const std::string first = item->abilities.empty() || !item->abilities.front() ? "" : item->abilities.front()->name;
    for (std::size_t i = 0; i < BADGES.size(); ++i) {
        const std::string badge = BADGES[i];
        // The ability's name may be the plain word or a text key: "Rage" and "ability_rage_name"
        // both show the Rage badge. The badge names differ from each other, so at most one
        // matches.
        badges_[i]->set_visible(!first.empty() && (first == badge || first == "ability_" + lower(badge) + "_name"));
    }
}

// Reads the answer back from the visibility that ready() set. Before that, all badges are hidden
// and the result is null.
eng::Control* ItemGridTile::shown_badge() const {
    for (eng::TextureRect* b : badges_)
        if (b->is_visible()) return b;
    return nullptr;
}

void ItemGridTile::on_mouse_entered() {
    // The grid three levels up lets go of every tile first.
    eng::Node* grid = parent() && parent()->parent() ? parent()->parent()->parent() : nullptr;
    // Must come before border_->show(), because this tile lies under the grid too and its own
    // border is hidden by the sweep. With fewer than three ancestors the sweep is skipped.
    if (grid) deselect_all(*grid);
    game_.signal_bus().item_bag_item_mouse_entered.emit(item.get());
    border_->show();
}

// Walks the whole subtree depth first, since the tiles need not be direct children of the node
// given.
void ItemGridTile::deselect_all(eng::Node& under) {
    for (const auto& child : under.children()) {
        if (auto* tile = dynamic_cast<ItemGridTile*>(child.get())) tile->selected_border()->hide();
        deselect_all(*child);
    }
}

void ItemGridTile::on_mouse_exited() {
    game_.signal_bus().item_bag_item_mouse_exited.emit();
    border_->hide();
}

}  // namespace game
