#pragma once
// The ITEMS window: how many healing potions, keys, torches and portals the hero carries, each count
// yellow while above 0 and magenta at 0. It takes the focus by the side bar's window rules and fades
// its grid in with the other side panels. Each entry opens a fly-out that tells what the item does,
// on focus (with the key-hint footer) or on hover (without).
#include <array>
#include <memory>

#include "core/global_enums.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/texture_rect.hpp"
#include "engine/tween.hpp"
#include "hud/items/item_ui.hpp"
#include "hud/side_bar/side_bar_panel.hpp"
#include "ui/frame_panel.hpp"

namespace game {

class Game;
class ThemeManager;

class ConsumablesPanel : public FramePanel {
public:
    static constexpr const char* PICTURE = "UI/Assets/panel_frame.png";
    static constexpr const char* ICONS = "UI/SideBar/consumable_icons.png";
    static constexpr float PATCH = 12;
    static constexpr float MARGIN = 8;  // each entry has a frame of its own inside
    static constexpr float ICON_SIDE = 40;
    static constexpr int COUNT_FONT_SIZE = 24;
    static constexpr int COLUMNS = 2;
    static constexpr int ROW_SEPARATION = 0;
    static constexpr int COLUMN_SEPARATION = 8;
    static constexpr double FADE_DURATION = 0.5;
    static constexpr double FADE_SNAP = 0.25;
    static constexpr const char* ENTRY_GROUP = "consumable_item";

    static constexpr eng::Color HELD = YELLOW;
    static constexpr eng::Color NONE = MAGENTA;

    struct Entry {
        GlobalEnums::ConsumableItem kind{};
        SideBarPanel* panel = nullptr;
        eng::TextureRect* icon = nullptr;
        eng::Label* count = nullptr;
    };

    // Both must outlive the panel.
    ConsumablesPanel(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "ConsumablesPanel"; }

    // Reads the four counts from the hero's consumables.
    void refresh_counts();

    // HealthPotion, BasicKey, Torch, Portal.
    const std::array<Entry, 4>& entries() const { return entries_; }
    const Entry& entry(GlobalEnums::ConsumableItem kind) const;
    eng::GridContainer* grid() const { return grid_; }

protected:
    void ready() override;

private:
    void on_window_focus(GlobalEnums::MainUIwindow window);
    void set_info_visible(bool value);

    Game& game_;
    ThemeManager& theme_;
    eng::GridContainer* grid_ = nullptr;
    std::array<Entry, 4> entries_{};
    std::shared_ptr<eng::Tween> fade_;
};

}  // namespace game
