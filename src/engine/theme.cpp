#include "engine/theme.hpp"

namespace eng {

std::string Theme::key(std::string_view type, std::string_view name) {
    std::string k(type);
    k += '/';
    k += name;
    return k;
}

template <class T>
const T* Theme::find(const Table<T>& t, std::string_view type, std::string_view name) {
    auto it = t.find(key(type, name));
    return it == t.end() ? nullptr : &it->second;
}

void Theme::set_color(std::string_view type, std::string_view name, Color c) {
    colors_[key(type, name)] = c;
    changed.emit();
}

void Theme::set_constant(std::string_view type, std::string_view name, int v) {
    constants_[key(type, name)] = v;
    changed.emit();
}

void Theme::set_style(std::string_view type, std::string_view name, StyleBox s) {
    styles_[key(type, name)] = std::move(s);
    changed.emit();
}

void Theme::set_font(std::string_view type, std::string_view name, std::string font) {
    fonts_[key(type, name)] = std::move(font);
    changed.emit();
}

void Theme::set_font_size(std::string_view type, std::string_view name, int size) {
    font_sizes_[key(type, name)] = size;
    changed.emit();
}

void Theme::set_default_font(std::string font) {
    default_font_ = std::move(font);
    changed.emit();
}

void Theme::set_default_font_size(int size) {
    default_font_size_ = size;
    changed.emit();
}

std::optional<Color> Theme::color(std::string_view type, std::string_view name) const {
    const Color* c = find(colors_, type, name);
    return c ? std::optional<Color>(*c) : std::nullopt;
}

std::optional<int> Theme::constant(std::string_view type, std::string_view name) const {
    const int* v = find(constants_, type, name);
    return v ? std::optional<int>(*v) : std::nullopt;
}

const StyleBox* Theme::style(std::string_view type, std::string_view name) const {
    return find(styles_, type, name);
}

std::optional<std::string> Theme::font(std::string_view type, std::string_view name) const {
    const std::string* f = find(fonts_, type, name);
    return f ? std::optional<std::string>(*f) : std::nullopt;
}

std::optional<int> Theme::font_size(std::string_view type, std::string_view name) const {
    const int* v = find(font_sizes_, type, name);
    return v ? std::optional<int>(*v) : std::nullopt;
}

}  // namespace eng
