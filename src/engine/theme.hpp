#pragma once
// A theme: named colours, constants (spacings, margins), styles, fonts and font sizes, each
// filed under a type name ("Button", "HBoxContainer", or a variation such as "TitleLabel"), plus a
// default font and size. A font is a FontFace: one of the game's system fonts, or a font file
// under res/ (font.hpp).
//
// A control looks an item up in its own theme, then in each ancestor's, then in the tree's
// default theme; in each theme it tries its `theme_type_variation` first, then its own type.
// Text controls take their font from the "font" item, else the nearest default font (see
// ThemeFont), and their line spacing from the constants named below.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/font.hpp"
#include "engine/math.hpp"
#include "engine/signal.hpp"
#include "engine/style_box.hpp"

namespace eng {

// Extra pixels between the lines of a Label ("Label" type) and of a RichTextLabel ("RichTextLabel").
inline constexpr std::string_view LINE_SPACING = "line_spacing";
inline constexpr std::string_view LINE_SEPARATION = "line_separation";

class Theme {
public:
    // Each setter that changes something emits `changed` (setting the same value again does not).
    void set_color(std::string_view type, std::string_view name, Color c);
    void set_constant(std::string_view type, std::string_view name, int v);
    void set_style(std::string_view type, std::string_view name, StyleBox s);
    void set_font(std::string_view type, std::string_view name, FontFace font);
    void set_font_size(std::string_view type, std::string_view name, int size);
    void set_default_font(FontFace font);
    void set_default_font_size(int size);

    // Runs `edit`, which may call any setters, and emits `changed` once at the end if anything
    // changed (a locale's font profile sets the font, the size and the spacings together).
    template <class Edit>
    void batch(Edit&& edit);

    std::optional<Color> color(std::string_view type, std::string_view name) const;
    std::optional<int> constant(std::string_view type, std::string_view name) const;
    const StyleBox* style(std::string_view type, std::string_view name) const;
    std::optional<FontFace> font(std::string_view type, std::string_view name) const;
    std::optional<int> font_size(std::string_view type, std::string_view name) const;
    // Unset until given (a size of 0 or less counts as unset).
    const std::optional<FontFace>& default_font() const { return default_font_; }
    std::optional<int> default_font_size() const;

    // After every change; controls using the theme lay themselves out again.
    Signal<> changed;

private:
    // type -> name -> item; both levels find by string_view without building a key.
    template <class T>
    using Table = std::map<std::string, std::map<std::string, T, std::less<>>, std::less<>>;
    template <class T>
    static const T* find(const Table<T>& t, std::string_view type, std::string_view name);
    template <class T>
    void put(Table<T>& t, std::string_view type, std::string_view name, T value);
    void touch();

    Table<Color> colors_;
    Table<int> constants_;
    Table<StyleBox> styles_;
    Table<FontFace> fonts_;
    Table<int> font_sizes_;
    std::optional<FontFace> default_font_;
    int default_font_size_ = 0;
    int batch_depth_ = 0;
    bool batch_changed_ = false;
};

template <class Edit>
void Theme::batch(Edit&& edit) {
    struct Depth {
        Theme& t;
        explicit Depth(Theme& theme) : t(theme) { ++t.batch_depth_; }
        ~Depth() { --t.batch_depth_; }
    };
    {
        Depth depth(*this);
        edit();
    }
    if (batch_depth_ == 0 && batch_changed_) {
        batch_changed_ = false;
        changed.emit();
    }
}

}  // namespace eng
