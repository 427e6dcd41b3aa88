#pragma once
// Recolours the game: every three-tone picture or panel draws its dark, middle and light tones in
// the "low", "mid" and "high" colours of its material, which this service writes from one of two
// shared window states ("active": the element has the player's attention; "inactive": a window in
// the background), shifted one tone down for a dimmed element. Loading a palette into the
// "active" state recolours every element last set to it at once.
//
// Elements are remembered by address together with their life token, so a freed element is never
// touched: it is forgotten at the next palette change, and a new element that happens to take its
// address starts afresh.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/canvas_item.hpp"
#include "ui/palette_theme.hpp"

namespace game {

class ResourceCache;

// One row of the palette table.
struct NamedPalette {
    std::string_view name;
    eng::Palette palette;
};

class ThemeManager {
public:
    static constexpr std::string_view ACTIVE = "active";
    static constexpr std::string_view INACTIVE = "inactive";
    static constexpr std::string_view ACTIVE_STATE_PATH = "Utilities/i3c/states/active";
    static constexpr std::string_view INACTIVE_STATE_PATH = "Utilities/i3c/states/inactive";

    // The palettes set_active_theme accepts, in table order.
    static const std::array<NamedPalette, 9>& themes();
    static std::optional<eng::Palette> find_theme(std::string_view name);

    // Takes the two state records from the cache (shared with every other taker); a record that
    // cannot be loaded is reported by the cache and replaced by the record's defaults.
    explicit ThemeManager(ResourceCache& resources);
    ThemeManager(const ThemeManager&) = delete;
    ThemeManager& operator=(const ThemeManager&) = delete;

    // Remembers the state for the element and writes its colours (shifted when the element is
    // dimmed) into the element's material; an element without a material is only remembered.
    // A name other than "active" or "inactive" is refused with a console error.
    void apply_state(eng::CanvasItem& element, std::string_view state_name);
    // Remembers the flag and re-applies the element's state if it has one.
    void set_dimmed(eng::CanvasItem& element, bool value);
    // Loads the named palette into the "active" record and re-applies every remembered element
    // still alive. An unknown name is refused with a console error: false, and the theme stays.
    bool set_active_theme(std::string_view name);

    // The shared record of "active" or "inactive"; null for any other name.
    const PaletteTheme* state(std::string_view state_name) const;
    // What an element was last set to: its state ("" when none) and dimmed flag.
    std::string state_of(const eng::CanvasItem& element) const;
    bool is_dimmed(const eng::CanvasItem& element) const;
    // Elements remembered (freed ones included until the next palette change).
    std::size_t remembered() const { return elements_.size(); }

private:
    struct Remembered {
        eng::CanvasItem* item = nullptr;
        std::weak_ptr<void> life;
        std::string state;  // "" until a state is applied
        bool dimmed = false;
    };
    PaletteTheme* state_record(std::string_view state_name) const;
    // The live entry of the element; null when it has none (an entry of a freed element that
    // stood at the same address is dropped).
    const Remembered* find(const eng::CanvasItem& element) const;
    Remembered& entry(eng::CanvasItem& element);
    void paint(const Remembered& r) const;

    std::shared_ptr<PaletteTheme> active_;
    std::shared_ptr<PaletteTheme> inactive_;
    std::map<const eng::CanvasItem*, Remembered> elements_;
};

}  // namespace game
