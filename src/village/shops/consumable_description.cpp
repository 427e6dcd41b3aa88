/*
 * Four stacked labels are filled from a fixed table of kinds. The constructor lays them out and
 * listens on the bus for the hovered kind, which shows or hides the block; ready() writes name,
 * description and price once; process() rewrites the stock line when the public in_stock_amount
 * has changed. A shop therefore only sets that number and leaves the label alone.
 */
#include "village/shops/consumable_description.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/label.hpp"
#include "engine/translation.hpp"
#include "village/shops/vendor_overlay.hpp"

namespace game {

namespace {

using Kind = GlobalEnums::ConsumableItem;

// title and description hold translation keys when translated is true, and the finished text
// otherwise; ready() picks the setter accordingly.
struct DescriptionRow {
    Kind kind;
    std::string_view title;
    std::string_view description;
    bool translated;  // the equipment slot's texts are written as they show
    int price;
};

constexpr std::array<DescriptionRow, 5> ROWS{{
    {Kind::HEALING_POTION, "consumable_potion_name", "consumable_potion_description", true, 35},
    {Kind::BASIC_KEY, "consumable_key_name", "consumable_key_description", true, 25},
    {Kind::EXTRA_TORCH, "consumable_torch_name", "consumable_torch_description", true, 100},
    {Kind::PORTAL, "consumable_portal_name", "consumable_portal_description", true, 100},
    {Kind::EQUIPMENT_SLOT, "Equipment Slot", "Allows equipping of an additional item.", false, 50},
}};

// A kind that is not in ROWS gives nullopt, which default_price() turns into 0 and title_key()
// into an empty view.
std::optional<DescriptionRow> row_of(Kind kind) {
    for (const DescriptionRow& row : ROWS)
        if (row.kind == kind) return row;
    return std::nullopt;
}

constexpr float TITLE_HEIGHT = 56;
constexpr float DESCRIPTION_HEIGHT = 180;
constexpr float LINE_HEIGHT = 48;

}  // namespace

ConsumableDescription::ConsumableDescription(SignalBus& bus, Kind consumable_item, int price_override, std::string name)
    : eng::Control(std::move(name)), consumable_item(consumable_item), price_override(price_override) {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    auto place = [this](eng::Label* label, float top, float height) {
        label->set_rect({{0, top}, {SIZE.x, height}});
        return label;
    };
    using V = VendorOverlay;
    title_ = place(V::add_label(*this, "title", V::TEXT_SIZE, V::YELLOW), 0, TITLE_HEIGHT);
    description_ =
        place(V::add_label(*this, "Description", V::SMALL_TEXT_SIZE, V::CYAN), TITLE_HEIGHT, DESCRIPTION_HEIGHT);
    description_->set_autowrap(true);
    // The tops add up the heights above: the cost starts at 56 + 180 = 236 and the stock line at
    // 236 + 48 = 284, ending at 332 of the block's 360.
    cost_ = place(V::add_label(*this, "Cost", V::TEXT_SIZE, V::YELLOW), TITLE_HEIGHT + DESCRIPTION_HEIGHT, LINE_HEIGHT);
    in_stock_ = place(V::add_label(*this, "InStockAmount", V::SMALL_TEXT_SIZE, V::CYAN),
                      TITLE_HEIGHT + DESCRIPTION_HEIGHT + LINE_HEIGHT, LINE_HEIGHT);
    // this-> is needed because the bare name means the constructor's parameter, which the lambda
    // does not capture.
    bus.hover_consumable.connect([this](Kind kind) { set_visible(kind == this->consumable_item); }, this);
}

int ConsumableDescription::default_price(Kind kind) {
    const std::optional<DescriptionRow> row = row_of(kind);
    return row ? row->price : 0;
}

std::string_view ConsumableDescription::title_key(Kind kind) {
    const std::optional<DescriptionRow> row = row_of(kind);
    return row ? row->title : std::string_view();
}

void ConsumableDescription::ready() {
    const std::optional<DescriptionRow> row = row_of(consumable_item);
    // Name, description and price stay blank for such a kind; process() still writes the stock
    // line.
    if (!row) {
        eng::log_info("Vendors", NOT_FOUND);
        return;
    }
    if (row->translated) {
        title_->set_text_key(std::string(row->title));
        description_->set_text_key(std::string(row->description));
    } else {
        title_->set_text(std::string(row->title));
        description_->set_text(std::string(row->description));
    }
    cost_->set_text_key("vendor_price", {{"amount", std::to_string(shown_price())}});
}

void ConsumableDescription::process(double) {
    // shown_stock_ starts at -1, so a stock of 0 also gets written on the first frame.
    if (shown_stock_ == in_stock_amount) return;
    shown_stock_ = in_stock_amount;
    in_stock_->set_text_key("vendor_in_stock", {{"amount", std::to_string(in_stock_amount)}});
}

}  // namespace game
