#pragma once
// Finds the system font files the game draws with. They come from Debian packages rather than
// from res/, so a missing one is reported with the package that brings it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class FontId {
    PIXEL,      // GNU Unifont: the pixel lettering, covers Latin, Hungarian and CJK
    SANS_BOLD,  // Noto Sans Bold: the outline font of the Latin-script locales
    CJK_BOLD,   // Noto Sans CJK SC Bold: Mandarin Chinese
};

struct FontFile {
    std::filesystem::path path;
    int face_index = 0;  // face to open inside a font collection (.ttc)
};

struct FontLookup {
    bool ok = false;
    FontFile font;
    std::string error;  // when not ok: what is missing and the package to install
};

// What the game asks for, and where it comes from.
struct FontSpec {
    FontId id;
    std::string_view face_name;  // the face's full name, as stored in the file
    std::string_view file_name;
    std::string_view package;
};
const FontSpec& font_spec(FontId id);

// /usr/share/fonts, /usr/local/share/fonts and the user's ~/.local/share/fonts.
std::vector<std::filesystem::path> default_font_dirs();

// Looks for the font's file below each folder in turn (the Debian layout first, then anywhere
// beneath), and for a collection the index of the wanted face.
FontLookup find_font(FontId id, const std::vector<std::filesystem::path>& dirs = default_font_dirs());

// The faces' full names of a TrueType/OpenType font or collection, in face order; empty when the
// file cannot be read or is not a font. Reads only the headers and name tables.
std::vector<std::string> font_face_names(const std::filesystem::path& path);

}  // namespace eng
