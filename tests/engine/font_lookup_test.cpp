/*
 * Checks that a font is found by file name in a list of folders, and that the right face is picked
 * inside a collection. The helpers assemble tiny font files byte by byte, so face selection can be
 * tested with any set of names. Two tests need the real fonts to be installed: the one for this
 * machine and the one that links to a system font. Fixture tests pass their own scratch folder as
 * the search list, which takes the place of the default folders.
 */
#include "engine/font_lookup.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace eng;
namespace fs = std::filesystem;

namespace {

class FontFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the serial keeps
        // the tests within one process apart.
        static std::atomic<int> serial{0};
        dir =
            fs::temp_directory_path() / ("ember_fonts_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// High byte first, as font files want it; bits above the low 16 are dropped. The braces build the
// string from two characters, so zero bytes are kept: 0x409 becomes 04 09.
std::string be16(std::uint32_t v) {
    return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}
std::string be32(std::uint32_t v) {
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// One font face holding only a name table with its full name, placed at byte `at` of the file.
std::string face_bytes(const std::string& full_name, std::uint32_t at) {
    // The name is stored as UTF-16 with one unit per char, which is right for ASCII names only.
    // The unsigned char cast keeps the sign bit from spreading into the high byte.
    std::string name16;
    for (char c : full_name) name16 += be16(static_cast<unsigned char>(c));
    std::string out = be32(0x00010000) + be16(1) + be16(16) + be16(0) + be16(0);
    // The table starts 28 bytes into the face, after a 12-byte header and one 16-byte directory
    // entry. Its offset counts from the start of the whole file, which is why the face must know
    // its own position.
    out += "name" + be32(0) + be32(at + 28) + be32(static_cast<std::uint32_t>(18 + name16.size()));
    // 18 is where the text begins within the table: a 6-byte head plus one 12-byte record.
    out += be16(0) + be16(1) + be16(18);
    // One record: name ID 4, the full name, for the Windows platform. The length is in bytes, so a
    // name of 21 characters gives 42.
    out += be16(3) + be16(1) + be16(0x409) + be16(4) + be16(static_cast<std::uint16_t>(name16.size())) + be16(0);
    return out + name16;
}

// Lays out a collection as a header with one offset per face, then the faces back to back in the
// order given, so a name's position in the list is its face index.
std::string collection_bytes(const std::vector<std::string>& names) {
    const auto count = static_cast<std::uint32_t>(names.size());
    std::string header = "ttcf" + be32(0x00010000) + be32(count);
    std::string faces;
    // The header's final size has to be known before the first face is placed: 12 fixed bytes plus
    // 4 per offset. For two names the first face is at 20; with a 21-character name it takes 28 +
    // 18 + 42 = 88 bytes, so the second is at 108.
    const std::uint32_t first = 12 + 4 * count;
    for (const auto& n : names) {
        const auto at = static_cast<std::uint32_t>(first + faces.size());
        header += be32(at);
        faces += face_bytes(n, at);
    }
    return header + faces;
}

}  // namespace

// Needs the three game fonts to be installed. It also reads the face names back from the file
// found, so a right file with a wrong face index fails too.
TEST(FontLookup, FindsTheGameFontsOnThisMachine) {
    for (FontId id : {FontId::PIXEL, FontId::SANS_BOLD, FontId::CJK_BOLD}) {
        const FontSpec& spec = font_spec(id);
        SCOPED_TRACE(std::string(spec.file_name));
        const FontLookup found = find_font(id);
        ASSERT_TRUE(found.ok) << found.error;
        EXPECT_EQ(found.font.path.filename(), spec.file_name);
        const auto faces = font_face_names(found.font.path);
        // Guards the indexing below. A negative index turns into a huge unsigned value and is
        // caught here as well.
        ASSERT_LT(static_cast<std::size_t>(found.font.face_index), faces.size());
        EXPECT_EQ(faces[static_cast<std::size_t>(found.font.face_index)], spec.face_name);
    }
}

TEST_F(FontFolder, MissingFontNamesThePackageToInstall) {
    for (FontId id : {FontId::PIXEL, FontId::SANS_BOLD, FontId::CJK_BOLD}) {
        const FontSpec& spec = font_spec(id);
        const FontLookup found = find_font(id, {dir});
        EXPECT_FALSE(found.ok);
        EXPECT_NE(found.error.find("install " + std::string(spec.package)), std::string::npos) << found.error;
        EXPECT_NE(found.error.find(std::string(spec.file_name)), std::string::npos) << found.error;
        EXPECT_NE(found.error.find(dir.string()), std::string::npos) << found.error;
    }
    // Even with no folder to search, the error must still name the package.
    EXPECT_NE(find_font(FontId::CJK_BOLD, {}).error.find("install fonts-noto-cjk"), std::string::npos);
}

TEST_F(FontFolder, SearchesBelowFoldersOutsideTheDebianLayout) {
    const FontLookup system = find_font(FontId::SANS_BOLD);
    ASSERT_TRUE(system.ok) << system.error;
    fs::create_directories(dir / "a" / "deeper");
    // A link to the installed font stands in for a copy. The path expected back is that of the
    // link, not of the file it points to.
    fs::create_symlink(system.font.path, dir / "a" / "deeper" / "NotoSans-Bold.ttf");
    // The first folder does not exist; the search has to pass over it and go on to the next, then
    // down two levels.
    const FontLookup found = find_font(FontId::SANS_BOLD, {dir / "missing", dir});
    ASSERT_TRUE(found.ok) << found.error;
    EXPECT_EQ(found.font.path, dir / "a" / "deeper" / "NotoSans-Bold.ttf");
}

TEST_F(FontFolder, PicksTheSimplifiedChineseFaceOfACollection) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<int> face_index;  // none: the lookup must fail
    };
    // Used whole and cut short. Cutting 10 bytes takes the last five UTF-16 units, so the second
    // name's record points past the end of the file.
    const std::string two = collection_bytes({"Noto Sans CJK JP Bold", "Noto Sans CJK SC Bold"});
    // In the row of four the Mono face also contains "CJK SC Bold", and index 2 is right only if
    // the whole name is compared.
    const std::vector<Case> cases{
        {"second of two", two, 1},
        {"third of four",
         collection_bytes(
             {"Noto Sans CJK JP Bold", "Noto Sans CJK KR Bold", "Noto Sans CJK SC Bold", "Noto Sans Mono CJK SC Bold"}),
         2},
        {"only face", collection_bytes({"Noto Sans CJK SC Bold"}), 0},
        {"no such face", collection_bytes({"Noto Sans CJK JP Bold", "Noto Sans CJK KR Bold"}), std::nullopt},
        {"not a font", "this is not a font file", std::nullopt},
        {"cut short", two.substr(0, two.size() - 10), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row number comes from the element's address, which works because c is a reference
        // into the vector and not a copy.
        const fs::path sub = dir / (std::string("case_") + std::to_string(&c - cases.data()));
        fs::create_directories(sub / "opentype" / "noto");
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the lookup opens it.
        std::ofstream(sub / "opentype" / "noto" / "NotoSansCJK-Bold.ttc", std::ios::binary) << c.bytes;
        const FontLookup found = find_font(FontId::CJK_BOLD, {sub});
        ASSERT_EQ(found.ok, c.face_index.has_value()) << found.error;
        if (c.face_index) {
            EXPECT_EQ(found.font.face_index, *c.face_index);
        } else {
            // The file exists in these rows but holds no usable face; the error must name the
            // package all the same.
            EXPECT_NE(found.error.find("fonts-noto-cjk"), std::string::npos) << found.error;
        }
    }
}
