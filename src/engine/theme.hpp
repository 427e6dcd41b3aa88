#pragma once
// A theme: named colours, constants (spacings, margins), styles, fonts and font sizes, each
// filed under a type name ("Button", "HBoxContainer", or a variation such as "TitleLabel"), plus a
// default font and size. Fonts are kept by name only; the text drawing resolves them.
//
// A control looks an item up in its own theme, then in each ancestor's, then in the tree's
// default theme; in each theme it tries its `theme_type_variation` first, then its own type.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.hpp"
#include "engine/signal.hpp"
#include "engine/style_box.hpp"

namespace eng {

class Theme {
public:
    void set_color(std::string_view type, std::string_view name, Color c);
    void set_constant(std::string_view type, std::string_view name, int v);
    void set_style(std::string_view type, std::string_view name, StyleBox s);
    void set_font(std::string_view type, std::string_view name, std::string font);
    void set_font_size(std::string_view type, std::string_view name, int size);
    void set_default_font(std::string font);
    void set_default_font_size(int size);

    std::optional<Color> color(std::string_view type, std::string_view name) const;
    std::optional<int> constant(std::string_view type, std::string_view name) const;
    const StyleBox* style(std::string_view type, std::string_view name) const;
    std::optional<std::string> font(std::string_view type, std::string_view name) const;
    std::optional<int> font_size(std::string_view type, std::string_view name) const;
    // Empty and 0 while unset.
    const std::string& default_font() const { return default_font_; }
    int default_font_size() const { return default_font_size_; }

    // After every change; controls using the theme lay themselves out again.
    Signal<> changed;

private:
    template <class T>
    using Table = std::map<std::string, T, std::less<>>;
    static std::string key(std::string_view type, std::string_view name);
    template <class T>
    static const T* find(const Table<T>& t, std::string_view type, std::string_view name);

    Table<Color> colors_;
    Table<int> constants_;
    Table<StyleBox> styles_;
    Table<std::string> fonts_;
    Table<int> font_sizes_;
    std::string default_font_;
    int default_font_size_ = 0;
};

}  // namespace eng
