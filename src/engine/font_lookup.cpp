/*
 * Finds a system font's file on disk and the index of the wanted face inside it. find_font tries
 * the usual Debian places, then searches the folders in depth, and font_face_names reads the full
 * names from the file so the face can be matched by name. Font data is parsed through FontReader,
 * whose failure flag stays set once a read fails; the parsers rely on that and test it after a
 * batch of reads instead of after each one.
 */
#include "engine/font_lookup.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/utf8.hpp"

namespace eng {

namespace {

// The first entry is also what font_spec returns for an id that is not listed.
constexpr std::array<FontSpec, 3> SPECS{{
    {FontId::PIXEL, "Unifont", "unifont.otf", "fonts-unifont"},
    {FontId::SANS_BOLD, "Noto Sans Bold", "NotoSans-Bold.ttf", "fonts-noto-core"},
    {FontId::CJK_BOLD, "Noto Sans CJK SC Bold", "NotoSansCJK-Bold.ttc", "fonts-noto-cjk"},
}};

// Where Debian puts each file below a fonts folder.
std::filesystem::path debian_subdir(FontId id) {
    switch (id) {
        case FontId::PIXEL:
            return "opentype/unifont";
        case FontId::SANS_BOLD:
            return "truetype/noto";
        case FontId::CJK_BOLD:
            return "opentype/noto";
    }
    return {};
}

bool is_file(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

std::optional<std::filesystem::path> search_below(const std::filesystem::path& dir, std::string_view file_name) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    const auto opts = std::filesystem::directory_options::skip_permission_denied;
    // increment(ec) is used because ++ could throw; an error ends the search of this folder as not
    // found. The file test skips folders that carry the font's name.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, opts, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == file_name && is_file(it->path())) return it->path();
    }
    return std::nullopt;
}

// Big-endian reads from a font file; any read past the end marks the reader failed.
class FontReader {
public:
    explicit FontReader(const std::filesystem::path& path) : in_(path, std::ios::binary) {
        if (in_) {
            in_.seekg(0, std::ios::end);
            size_ = static_cast<std::uint64_t>(in_.tellg());
        }
        ok_ = static_cast<bool>(in_);
    }
    bool ok() const { return ok_; }

    std::string bytes(std::uint64_t at, std::uint64_t n) {
        // `at` is tested first so the subtraction cannot wrap, and comparing `n` with what is left
        // avoids the overflow that at + n could have.
        if (!ok_ || at > size_ || n > size_ - at) {
            ok_ = false;
            return {};
        }
        std::string out(n, '\0');
        in_.seekg(static_cast<std::streamoff>(at));
        in_.read(out.data(), static_cast<std::streamsize>(n));
        if (!in_) ok_ = false;
        return out;
    }
    std::uint32_t u32(std::uint64_t at) { return number(at, 4); }
    std::uint16_t u16(std::uint64_t at) { return static_cast<std::uint16_t>(number(at, 2)); }

private:
    // A read out of range gives 0, which may also be a real value, so callers check ok(). For the
    // bytes 01 02, u16 gives 0x0102.
    std::uint32_t number(std::uint64_t at, int n) {
        const std::string b = bytes(at, static_cast<std::uint64_t>(n));
        if (b.size() != static_cast<std::size_t>(n)) return 0;
        std::uint32_t v = 0;
        // Without the cast a byte from 0x80 up could be sign-extended and set the higher bits.
        for (char c : b) v = (v << 8) | static_cast<unsigned char>(c);
        return v;
    }

    std::ifstream in_;
    std::uint64_t size_ = 0;
    bool ok_ = false;
};

// Packs the letters in the order u32 reads them, so tag("name") is 0x6E616D65 and compares
// directly.
constexpr std::uint32_t tag(const char (&t)[5]) {
    return (static_cast<std::uint32_t>(t[0]) << 24) | (static_cast<std::uint32_t>(t[1]) << 16) |
           (static_cast<std::uint32_t>(t[2]) << 8) | static_cast<std::uint32_t>(t[3]);
}

std::string from_utf16be(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        char32_t unit = (static_cast<unsigned char>(raw[i]) << 8) | static_cast<unsigned char>(raw[i + 1]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < raw.size()) {
            const char32_t low = (static_cast<unsigned char>(raw[i + 2]) << 8) | static_cast<unsigned char>(raw[i + 3]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra step of 2
                // skips the second half.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        utf8_append(out, unit);
    }
    return out;
}

// The full name (name id 4) of the face whose table directory starts at `face`. English Windows
// names are preferred; Mac Roman names are read as Latin-1.
std::string face_full_name(FontReader& r, std::uint64_t face) {
    constexpr std::uint16_t FULL_NAME = 4;
    const std::uint16_t tables = r.u16(face + 4);
    std::uint64_t name_table = 0;
    for (std::uint16_t t = 0; t < tables && r.ok(); ++t) {
        // Records of 16 bytes follow a 12-byte header: with face 0, record 2 is at 44. The table
        // offset stored at +8 counts from the start of the file, also in a collection, so `face`
        // is not added to it.
        const std::uint64_t record = face + 12 + 16u * t;
        if (r.u32(record) == tag("name")) {
            name_table = r.u32(record + 8);
            break;
        }
    }
    if (!r.ok() || name_table == 0) return {};
    const std::uint16_t count = r.u16(name_table + 2);
    const std::uint64_t storage = name_table + r.u16(name_table + 4);
    std::string best;
    int best_rank = 0;
    for (std::uint16_t n = 0; n < count && r.ok(); ++n) {
        const std::uint64_t rec = name_table + 6 + 12u * n;
        const std::uint16_t platform = r.u16(rec), encoding = r.u16(rec + 2), language = r.u16(rec + 4);
        if (r.u16(rec + 6) != FULL_NAME) continue;
        int rank = 0;
        if (platform == 3 && (encoding == 1 || encoding == 10))
            rank = language == 0x409 ? 4 : 3;
        else if (platform == 0)
            rank = 2;
        else if (platform == 1 && encoding == 0)
            rank = 1;
        // Rank 0 marks encodings that are not decoded and never beats the starting best_rank.
        // Among equal ranks the first record stays.
        if (rank <= best_rank) continue;
        const std::string raw = r.bytes(storage + r.u16(rec + 10), r.u16(rec + 8));
        if (!r.ok()) break;
        if (platform == 1) {
            best.clear();
            for (char c : raw) utf8_append(best, static_cast<unsigned char>(c));
        } else {
            best = from_utf16be(raw);
        }
        best_rank = rank;
    }
    // A name found before a failed read is dropped too.
    return r.ok() ? best : std::string{};
}

}  // namespace

const FontSpec& font_spec(FontId id) {
    for (const auto& s : SPECS)
        if (s.id == id) return s;
    return SPECS[0];
}

std::vector<std::filesystem::path> default_font_dirs() {
    std::vector<std::filesystem::path> dirs{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(std::filesystem::path(home) / ".local/share/fonts");
    }
    return dirs;
}

std::vector<std::string> font_face_names(const std::filesystem::path& path) {
    FontReader r(path);
    if (!r.ok()) return {};
    std::vector<std::uint64_t> faces;
    const std::uint32_t first = r.u32(0);
    if (first == tag("ttcf")) {
        const std::uint32_t count = r.u32(8);
        // The ok() test stops a count larger than the file can hold: the first offset past the end
        // ends the loop.
        for (std::uint32_t i = 0; i < count && r.ok(); ++i) faces.push_back(r.u32(12 + 4u * i));
    } else if (first == 0x00010000u || first == tag("OTTO") || first == tag("true")) {
        faces.push_back(0);
    }
    std::vector<std::string> names;
    for (std::uint64_t face : faces) {
        // A face without a usable name still adds an empty string, since find_font uses the
        // position in this list as the face index.
        names.push_back(face_full_name(r, face));
        if (!r.ok()) return {};
    }
    return names;
}

FontLookup find_font(FontId id, const std::vector<std::filesystem::path>& dirs) {
    const FontSpec& spec = font_spec(id);
    std::optional<std::filesystem::path> found;
    for (const auto& dir : dirs) {
        // Each folder's usual place is tried before any deep search, so a file there in a later
        // folder wins over one buried in an earlier folder.
        if (const auto p = dir / debian_subdir(id) / spec.file_name; is_file(p)) {
            found = p;
            break;
        }
    }
    for (std::size_t i = 0; !found && i < dirs.size(); ++i) found = search_below(dirs[i], spec.file_name);

    FontLookup result;
    if (!found) {
        std::string where;
        for (const auto& d : dirs) where += (where.empty() ? "" : ", ") + d.string();
        result.error = "font " + std::string(spec.face_name) + " (" + std::string(spec.file_name) + ") not found in " +
                       (where.empty() ? "no folder" : where) + ": install " + std::string(spec.package);
        return result;
    }
    // Filled in before the face is checked, so the path is set even when the lookup then fails;
    // `ok` is the field to test.
    result.font.path = *found;
    const std::vector<std::string> names = font_face_names(*found);
    int index = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == spec.face_name) {
            index = static_cast<int>(i);
            break;
        }
    }
    // A single-face file is taken as it is whatever it calls itself; a collection must hold the face.
    if (index < 0 && names.size() == 1) index = 0;
    if (index < 0) {
        result.error = "font file " + found->string() + " has no face named " + std::string(spec.face_name) +
                       ": reinstall " + std::string(spec.package);
        return result;
    }
    result.font.face_index = index;
    result.ok = true;
    return result;
}

}  // namespace eng
