/*
 * Builds the whole item card once, with its stat rows, ability box and help boxes, and afterwards
 * only changes texts, colours and visibility. setup_item_selection_info is the way in: it stores
 * the item, fills the heading, then calls show_stats and show_ability, which read item_ without
 * checking it and so must run after its null check. Both can show plain values or an upgrade view
 * that sets the owned level against the item's. The fields show_item_image and show_item_level are
 * read during setup, so a caller sets them beforehand.
 */
#include "hud/items/item_info_card.hpp"

#include <cstdlib>
#include <string>

#include "core/ability.hpp"
#include "core/item.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

constexpr const char* STAT_ICONS = "UI/Screens/Battle/";

// The member pointer lets one loop read the same stat from two records, the item's own bonuses and
// those of the owned level.
struct StatRowSpec {
    const char* node;
    const char* icon;
    int ItemLevelStats::*stat;
};
// The order the card lists them in.
constexpr std::array<StatRowSpec, 5> STAT_ROWS{{
    {"StatHealth", "icon_health.png", &ItemLevelStats::max_hp},
    {"StatMaxAttack", "icon_attack.png", &ItemLevelStats::max_attack},
    {"StatMinAttack", "icon_attack.png", &ItemLevelStats::min_attack},
    {"StatArmor", "icon_armor.png", &ItemLevelStats::armor},
    {"StatSpeed", "icon_speed.png", &ItemLevelStats::speed},
}};

// name_key serves twice: as the box's title, and as the word looked for in the ability's text to
// decide whether the box shows.
struct HelpSpec {
    const char* node;
    const char* name_key;
    const char* help_key;
};
constexpr std::array<HelpSpec, 4> HELP_BOXES{{
    {"BleedInfo", "cond_bleed_name", "item_info_bleed_help"},
    {"WardInfo", "cond_ward_name", "item_info_ward_help"},
    {"ThornsInfo", "cond_thorns_name", "item_info_thorns_help"},
    {"WeakenedInfo", "cond_weakened_name", "item_info_weakened_help"},
}};

eng::Label* add_label(eng::Control& parent, const char* name, eng::Color colour,
                      int size = ItemInfoCard::TEXT_FONT_SIZE) {
    auto* label = parent.add<eng::Label>(name);
    label->set_font_size(size);
    label->set_color(colour);
    label->set_mouse_filter(eng::MouseFilter::IGNORE);
    return label;
}

template <class Box>
Box* add_box(eng::Control& parent, const char* name) {
    auto* box = parent.add<Box>(name);
    box->set_mouse_filter(eng::MouseFilter::IGNORE);
    return box;
}

// Text without a translation comes back unchanged, so names and descriptions may be either keys or
// plain text.
std::string translated(const std::string& text) {
    auto& translations = eng::TranslationService::global();
    return translations.has(text) ? translations.tr(text) : text;
}

// The level data of `ability` at `level` (a level past the lists reads 0 and 1.0).
int amount_at(const Ability& ability, int level) {
    // The index is made unsigned before the bounds check, so a negative one would turn into a huge
    // number and read the default too.
    const auto i = static_cast<std::size_t>(Ability::level_index(level));
    return i < ability.effect_amounts.size() ? ability.effect_amounts[i] : 0;
}
double chance_at(const Ability& ability, int level) {
    const auto i = static_cast<std::size_t>(Ability::level_index(level));
    return i < ability.proc_chances.size() ? ability.proc_chances[i] : 1.0;
}

// Zero reads "+0" here, unlike the floaters' function of the same name, which gives "0"; -2 reads
// "-2".
std::string signed_text(int value) {
    return (value < 0 ? "-" : "+") + std::to_string(std::abs(value));
}

}  // namespace

ItemInfoCard::ItemInfoCard() : FramePanel("ItemSelectionInfo", PICTURE, PATCH, MARGIN) {
    set_custom_minimum_size({WIDTH, 0});
    set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* column = add_box<eng::VBoxContainer>(*this, "Column");
    column->add_theme_constant_override("separation", SEPARATION);

    item_name = add_label(*column, "Name", YELLOW, NAME_FONT_SIZE);
    item_name->set_horizontal_alignment(eng::HAlign::CENTER);
    item_name->set_uppercase(true);
    item_level_container = add_box<eng::HBoxContainer>(*column, "ItemLevel");
    item_level_container->set_alignment(eng::BoxAlignment::CENTER);
    // No gap, so that the separate level labels read as one text, such as "2/5", in two colours.
    item_level_container->add_theme_constant_override("separation", 0);
    level_current_ = add_label(*item_level_container, "ItemLevelCurrent", YELLOW);
    level_max_ = add_label(*item_level_container, "ItemLevelMax", CYAN);
    level_upgrade_ = add_label(*item_level_container, "LevelUpgradeIndicator", YELLOW);
    // The text is fixed here; setup only shows or hides it.
    level_upgrade_->set_text(" +");
    item_texture = add_box<eng::TextureRect>(*column, "Texture");
    item_texture->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
    info = add_label(*column, "Info", CYAN);
    info->set_autowrap(true);
    info->set_horizontal_alignment(eng::HAlign::CENTER);

    stat_container = add_box<eng::VBoxContainer>(*column, "StatContainer");
    build_stat_rows();
    ability_container = add_box<eng::VBoxContainer>(*column, "AbilityContainer");
    build_ability_box();
    // The help texts are set once, and the boxes stay hidden until an ability's text mentions
    // their condition. Each box is stored with its name key so that show_ability can make that
    // check.
    for (std::size_t i = 0; i < HELP_BOXES.size(); ++i) {
        auto* box = add_box<eng::VBoxContainer>(*column, HELP_BOXES[i].node);
        add_label(*box, "Title", YELLOW)->set_text_key(HELP_BOXES[i].name_key);
        eng::Label* help = add_label(*box, "Help", CYAN);
        help->set_autowrap(true);
        help->set_text_key(HELP_BOXES[i].help_key);
        box->hide();
        help_boxes_[i] = {box, HELP_BOXES[i].name_key};
    }
}

// Row i is built from STAT_ROWS entry i, and show_stats relies on the same pairing to put each
// stat beside its icon.
void ItemInfoCard::build_stat_rows() {
    for (std::size_t i = 0; i < STAT_ROWS.size(); ++i) {
        StatRow& r = stat_rows_[i];
        r.row = add_box<eng::HBoxContainer>(*stat_container, STAT_ROWS[i].node);
        r.icon = add_box<eng::TextureRect>(*r.row, "StatIcon");
        r.icon->set_texture(std::string(STAT_ICONS) + STAT_ROWS[i].icon);
        r.icon->set_custom_minimum_size({ICON_SIDE, ICON_SIDE});
        auto* values = add_box<eng::HBoxContainer>(*r.row, "ValueContainer");
        r.plus_minus = add_label(*values, "PlusMinus", YELLOW);
        r.current = add_label(*values, "Current", YELLOW);
        r.arrow = add_box<eng::TextureRect>(*values, "Arrow");
        r.arrow->set_texture(ARROW_PICTURE);
        r.arrow->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
        r.arrow->set_modulate(CYAN);
        r.next = add_label(*values, "Next", YELLOW);
    }
}

void ItemInfoCard::build_ability_box() {
    auto* heading = add_box<eng::HBoxContainer>(*ability_container, "AbilityHeading");
    heading->add_theme_constant_override("separation", SEPARATION);
    ability_name_ = add_label(*heading, "AbilityName", YELLOW);
    ability_level_ = add_label(*heading, "AbilityLevel", CYAN);
    ability_amount_ = add_label(*heading, "AbilityAmountCurrent", CYAN);
    ability_upgrade_ = add_label(*heading, "AbilityUpgradeIndicator", YELLOW);
    ability_upgrade_->hide();
    ability_title_ = add_label(*ability_container, "AbilityTitle", YELLOW);
    ability_title_->hide();  // the heading's name shows it; the title is for scenes that place it alone
    ability_description_ = add_box<eng::RichTextLabel>(*ability_container, "AbilityDescription");
    ability_description_->set_font_size(TEXT_FONT_SIZE);
    ability_description_->set_color(CYAN);
    // Rich text takes no height of its own: room for the longest ability texts.
    ability_description_->set_custom_minimum_size({WIDTH - 2 * MARGIN, DESCRIPTION_HEIGHT});
}

// The upgrade mark and the help boxes are cleared before the null check, so they never carry over
// from an earlier item. With a null item the rest of the card keeps its last contents, and the
// caller has to hide or drop it.
void ItemInfoCard::setup_item_selection_info(std::shared_ptr<Item> item, int owned_level, bool show_upgrade) {
    item_ = std::move(item);
    level_upgrade_->hide();
    for (const HelpBox& help : help_boxes_) help.box->hide();
    if (!item_) return;
    const ItemInfo& data = item_->info;

    item_texture->set_texture(data.texture);
    item_name->set_text_key(data.name);
    level_current_->set_text(std::to_string(data.level));
    level_max_->set_text("/" + std::to_string(item_->get_max_level_count()));
    // Translated here rather than set as a key, because with the quotation marks around it the
    // string is no longer one.
    info->set_text("\"" + translated(data.description) + "\"");

    // An upgrade needs something to upgrade from: with owned_level 0 the card shows plain values
    // even if show_upgrade is set.
    const bool upgrade_view = owned_level > 0 && show_upgrade;
    item_texture->set_visible(show_item_image);
    item_level_container->set_visible(show_item_level);
    level_upgrade_->set_visible(upgrade_view);
    show_stats(owned_level, upgrade_view);
    show_ability(owned_level, upgrade_view);
}

void ItemInfoCard::show_stats(int owned_level, bool upgrade_view) {
    const ItemInfo& data = item_->info;
    // An owned level of 0 is compared as level 1. The comparison matters in the plain view too,
    // where it helps decide which rows are dimmed.
    const ItemLevelStats owned = data.get_stats_for_item_level(std::max(1, owned_level));
    for (std::size_t i = 0; i < STAT_ROWS.size(); ++i) {
        const StatRow& r = stat_rows_[i];
        const int next = data.stat_bonuses.*STAT_ROWS[i].stat;
        const int compared = owned.*STAT_ROWS[i].stat;
        // Coloured afresh every time: a card shown again carries nothing over.
        r.plus_minus->set_text(next < 0 ? "-" : "+");
        // Dimmed only when both sides are 0. A stat that is 0 on this item but 3 at the owned
        // level keeps the bright colour and reads "+0" in the plain view, or "+3", arrow, "+0" in
        // the upgrade view.
        const bool dimmed = next == 0 && compared == 0;
        const eng::Color lead = dimmed ? MAGENTA : YELLOW;
        r.icon->set_modulate(lead);
        r.plus_minus->set_color(lead);
        r.current->set_color(lead);
        if (dimmed) {
            // An earlier upgrade view may have hidden the sign, so it is shown again; the row then
            // reads "+0".
            r.plus_minus->show();
            r.current->set_text("0");
            r.arrow->hide();
            r.next->hide();
            continue;
        }
        // In the upgrade view the numbers bring their own signs, and a separate one in front would
        // double them.
        r.plus_minus->set_visible(!upgrade_view);
        if (upgrade_view) {
            // Each side carries its own sign, so a loss turned gain reads "-2 → +1".
            r.current->set_color(CYAN);
            r.current->set_text(signed_text(compared));
            r.next->set_text(signed_text(next));
            r.arrow->show();
            r.next->set_color(YELLOW);
            r.next->show();
        } else {
            // The sign stands in its own label, so only the size goes here: -3 is "-" followed by
            // "3".
            r.current->set_text(std::to_string(std::abs(next)));
            r.arrow->hide();
            r.next->hide();
        }
    }
}

// Shows the item's first ability only. Without one the box hides and the help boxes stay hidden,
// as setup left them.
void ItemInfoCard::show_ability(int owned_level, bool upgrade_view) {
    if (item_->abilities.empty() || !item_->abilities.front()) {
        ability_container->hide();
        return;
    }
    Ability& ability = *item_->abilities.front();
    ability_name_->set_text(translated(ability.name));
    ability_title_->set_text(translated(ability.name));
    ability_level_->set_text(std::to_string(ability.level));
    ability_amount_->set_text(std::to_string(ability.effect_amount));
    // The upgrade text goes from the amount and chance at the owned level to the ability's present
    // ones; the plain view shows the ability's current description.
    const std::string description =
        upgrade_view ? ability.generate_upgrade_desc(amount_at(ability, owned_level), ability.effect_amount,
                                                     chance_at(ability, owned_level), ability.proc_chance)
                     : translated(ability.current_description());
    ability_description_->set_text(description);
    // The search uses the translated condition name, because the description is in the player's
    // language as well. It is an exact match on part of the text, so a translation that inflects
    // the name or changes its capitals would not bring up the box.
    for (const HelpBox& help : help_boxes_)
        help.box->set_visible(description.find(eng::tr(help.condition_name_key)) != std::string::npos);
    // The level whose amount decides whether the box shows: the next one in the upgrade view, so
    // owned level 2 tests level 3, and the owned one otherwise, but at least 1. An ability whose
    // amount is 0 at that level stays hidden.
    const int test_level = std::max(1, upgrade_view ? owned_level + 1 : owned_level);
    ability_container->set_visible(ability.get_effect_amount_at_level(test_level) != 0);
}

}  // namespace game
