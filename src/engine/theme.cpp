/*
 * Stores theme items in two-level tables, type then name, and announces changes through one
 * signal. The setters compare with the stored value where they can, then write through a shared
 * helper that ends in touch, which either emits at once or leaves a mark for the running batch to
 * emit later. Getters report a missing item as an empty optional or a null pointer, so a caller
 * can go on to another theme.
 */
#include "engine/theme.hpp"

namespace eng {

// The pointer leads into the map's own node, so it survives later insertions, while setting the
// same item again changes the value behind it.
template <class T>
const T* Theme::find(const Table<T>& t, std::string_view type, std::string_view name) {
    auto by_type = t.find(type);
    if (by_type == t.end()) return nullptr;
    auto it = by_type->second.find(name);
    return it == by_type->second.end() ? nullptr : &it->second;
}

// Inside a batch only the flag is raised; the outermost batch emits once its depth is back to
// zero.
void Theme::touch() {
    if (batch_depth_ > 0) {
        batch_changed_ = true;
        return;
    }
    changed.emit();
}

// Key strings are built only when an entry is new. The value is in place before touch runs, so
// listeners to the signal already read the new one.
template <class T>
void Theme::put(Table<T>& t, std::string_view type, std::string_view name, T value) {
    auto by_type = t.find(type);
    if (by_type == t.end()) by_type = t.emplace(std::string(type), typename Table<T>::mapped_type{}).first;
    auto& items = by_type->second;
    auto it = items.find(name);
    if (it == items.end()) {
        items.emplace(std::string(name), std::move(value));
    } else {
        it->second = std::move(value);
    }
    touch();
}

void Theme::set_color(std::string_view type, std::string_view name, Color c) {
    if (const Color* old = find(colors_, type, name); old && *old == c) return;
    put(colors_, type, name, c);
}

void Theme::set_constant(std::string_view type, std::string_view name, int v) {
    if (const int* old = find(constants_, type, name); old && *old == v) return;
    put(constants_, type, name, v);
}

void Theme::set_style(std::string_view type, std::string_view name, StyleBox s) {
    put(styles_, type, name, std::move(s));  // styles hold a texture handle: always a change
}

void Theme::set_font(std::string_view type, std::string_view name, FontFace font) {
    if (const FontFace* old = find(fonts_, type, name); old && *old == font) return;
    put(fonts_, type, name, std::move(font));
}

void Theme::set_font_size(std::string_view type, std::string_view name, int size) {
    if (const int* old = find(font_sizes_, type, name); old && *old == size) return;
    put(font_sizes_, type, name, size);
}

void Theme::set_default_font(FontFace font) {
    // An unset default never equals a face, so the first call always counts as a change.
    if (default_font_ == font) return;
    default_font_ = std::move(font);
    touch();
}

void Theme::set_default_font_size(int size) {
    if (size == default_font_size_) return;
    default_font_size_ = size;
    touch();
}

std::optional<int> Theme::default_font_size() const {
    return default_font_size_ > 0 ? std::optional<int>(default_font_size_) : std::nullopt;
}

std::optional<Color> Theme::color(std::string_view type, std::string_view name) const {
    const Color* c = find(colors_, type, name);
    return c ? std::optional<Color>(*c) : std::nullopt;
}

std::optional<int> Theme::constant(std::string_view type, std::string_view name) const {
    const int* v = find(constants_, type, name);
    return v ? std::optional<int>(*v) : std::nullopt;
}

// Gives a pointer into the theme rather than a copy, so it must not outlive the theme.
const StyleBox* Theme::style(std::string_view type, std::string_view name) const {
    return find(styles_, type, name);
}

std::optional<FontFace> Theme::font(std::string_view type, std::string_view name) const {
    const FontFace* f = find(fonts_, type, name);
    return f ? std::optional<FontFace>(*f) : std::nullopt;
}

std::optional<int> Theme::font_size(std::string_view type, std::string_view name) const {
    const int* v = find(font_sizes_, type, name);
    return v ? std::optional<int>(*v) : std::nullopt;
}

}  // namespace eng
