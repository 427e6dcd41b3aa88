/*
 * Builds sprite and score sources into output files in two phases. build_assets lists and sorts
 * the sources, then has make_outputs turn each one into bytes held in memory, choosing the sprite
 * or the score path by extension. The write phase starts only if the report holds no error by
 * then. In that phase each output is compared with what is on disk and written only if it differs,
 * and then the stale sidecars are deleted. The helpers hand failures back as values, and
 * build_assets gathers them in one BuildReport.
 */
#include "assetmaker/asset_build.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "assetmaker/ogg_encoder.hpp"
#include "assetmaker/score.hpp"
#include "assetmaker/sprite_output.hpp"
#include "assetmaker/sprite_sheet.hpp"
#include "assetmaker/synth.hpp"

namespace fs = std::filesystem;

namespace assetmaker {

namespace {

constexpr const char* SPRITE_EXT = ".sprite";
constexpr const char* SCORE_EXT = ".score";

// Gives nullopt when the file can't be opened or read; an empty file gives an empty string, so
// callers must test the optional and not the text.
std::optional<std::string> read_file(const fs::path& path) {
    // Binary mode matters because same_bytes also reads PNG and Ogg files through here, and
    // newline translation would make equal files look different.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

Parsed<SourceOutputs> sprite_outputs(const std::string& text, const std::string& name, const fs::path& out_stem) {
    auto sheet = parse_sprite(text, name);
    if (!sheet) return Parsed<SourceOutputs>::fail(sheet.error.file, sheet.error.line, sheet.error.message);
    // The stem may still end in the source's extension, as build_assets passes it:
    // res/ui/icon.sprite becomes res/ui/icon.png here and res/ui/icon.json below.
    fs::path png_path = fs::path(out_stem).replace_extension(".png");
    fs::path json_path = fs::path(out_stem).replace_extension(".json");
    std::string error;
    auto png = encode_png(sheet_rgba(*sheet.value), sheet.value->out_width(), sheet.value->out_height(), &error);
    if (png.empty()) return Parsed<SourceOutputs>::fail(name, 0, error);
    Parsed<SourceOutputs> result;
    result.value.emplace();
    result.value->files.push_back(OutputFile{png_path, std::move(png)});
    if (sheet.value->needs_sidecar()) {
        std::string json = sheet_sidecar_json(*sheet.value, png_path.filename().string());
        result.value->files.push_back(OutputFile{json_path, bytes_of(json)});
    } else {
        // An earlier build may have left a sidecar here, so its path is handed on for deletion;
        // nothing is removed until the write phase.
        result.value->stale.push_back(json_path);
    }
    return result;
}

Parsed<SourceOutputs> score_outputs(const std::string& text, const std::string& name, const fs::path& out_stem) {
    auto score = parse_score(text, name);
    if (!score) return Parsed<SourceOutputs>::fail(score.error.file, score.error.line, score.error.message);
    AudioClip clip = render_score(*score.value);
    std::string error;
    auto ogg = encode_ogg_vorbis(clip, VORBIS_QUALITY, &error);
    if (ogg.empty()) return Parsed<SourceOutputs>::fail(name, 0, error);
    Parsed<SourceOutputs> result;
    result.value.emplace();
    result.value->files.push_back(OutputFile{fs::path(out_stem).replace_extension(".ogg"), std::move(ogg)});
    // Clipping is only a warning: the sound is still produced, and a peak of 1.25 is reported but
    // does not stop the build.
    if (clip.peak > 1.0f) {
        result.value->warnings.push_back(
            fmt::format("{}: the mix peaks at {:.2f} and clips; lower the volumes", name, clip.peak));
    }
    return result;
}

// The size is compared first, so a file of another length is never read. Any failure to look at or
// read the file counts as "different", which leads to a write.
bool same_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size() || ec) return false;
    auto text = read_file(path);
    // The cast is needed where char is signed: byte 0xFF would read as -1 and never equal 255, so
    // unchanged binary files would be rewritten on each build.
    return text && std::equal(text->begin(), text->end(), bytes.begin(), bytes.end(),
                              [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Writes beside the target and renames over it, so a failed write never leaves half a file.
std::optional<std::string> write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return fmt::format("cannot make folder {}: {}", path.parent_path().string(), ec.message());
    fs::path temp = path;
    // Appending keeps the full name, as in icon.png.tmp, so a sheet's .png and .json get separate
    // temporary files. Staying in the target's folder lets the rename work without crossing file
    // systems.
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename below; some platforms refuse to
        // rename a file that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Without the flush, a full disk might only show when the stream closes, after the check
        // below has passed.
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return fmt::format("cannot write {}", temp.string());
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        // A second error code keeps the rename's failure in ec, since the message below still
        // needs it.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fmt::format("cannot replace {}: {}", path.string(), ec.message());
    }
    return std::nullopt;
}

}  // namespace

Parsed<SourceOutputs> make_outputs(const fs::path& source, const fs::path& out_stem) {
    const std::string name = source.generic_string();
    auto text = read_file(source);
    if (!text) return Parsed<SourceOutputs>::fail(name, 0, "cannot read the file");
    // The comparison is case-sensitive, so a file ending in .SPRITE is refused here, and
    // build_assets skips it with a warning.
    if (source.extension() == SPRITE_EXT) return sprite_outputs(*text, name, out_stem);
    if (source.extension() == SCORE_EXT) return score_outputs(*text, name, out_stem);
    return Parsed<SourceOutputs>::fail(name, 0, "not a .sprite or .score source");
}

BuildReport build_assets(const fs::path& assets_dir, const fs::path& res_dir) {
    BuildReport report;
    std::error_code ec;
    if (!fs::is_directory(assets_dir, ec)) {
        report.errors.push_back(SourceError{assets_dir.generic_string(), 0, "no such folder"});
        return report;
    }
    std::vector<fs::path> sources;
    // With the error code form, a failed step ends the walk instead of throwing. ec is therefore
    // tested again after the loop, so that a partial listing isn't built as if it were whole.
    for (auto it = fs::recursive_directory_iterator(assets_dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path ext = it->path().extension();
        if (ext == SPRITE_EXT || ext == SCORE_EXT) {
            sources.push_back(it->path());
        } else if (ext != ".md") {
            report.warnings.push_back(fmt::format("{}: not a source; skipped", it->path().generic_string()));
        }
    }
    if (ec) {
        report.errors.push_back(SourceError{assets_dir.generic_string(), 0, "cannot list: " + ec.message()});
        return report;
    }
    // Directory order is unspecified; sorting makes the reports come out in the same order on each
    // run.
    std::sort(sources.begin(), sources.end());
    std::sort(report.warnings.begin(), report.warnings.end());

    std::vector<SourceOutputs> made;
    for (const fs::path& source : sources) {
        fs::path out_stem = res_dir / fs::relative(source, assets_dir, ec);
        if (ec) {
            report.errors.push_back(SourceError{source.generic_string(), 0, "cannot place under " + res_dir.string()});
            continue;
        }
        auto outputs = make_outputs(source, out_stem);
        if (!outputs) {
            report.errors.push_back(outputs.error);
            // Carrying on after a bad source lets one run report the errors of all of them.
            continue;
        }
        for (std::string& warning : outputs.value->warnings) report.warnings.push_back(std::move(warning));
        made.push_back(std::move(*outputs.value));
    }
    // Up to here nothing on disk has changed, so one bad source leaves the whole output folder as
    // it was.
    if (!report.ok()) return report;

    for (const SourceOutputs& outputs : made) {
        for (const OutputFile& file : outputs.files) {
            if (same_bytes(file.path, file.bytes)) {
                report.unchanged.push_back(file.path);
                continue;
            }
            if (auto error = write_file(file.path, file.bytes)) {
                report.errors.push_back(SourceError{file.path.generic_string(), 0, *error});
                // A failed write doesn't stop the rest, so from here on a report can hold both
                // errors and written files.
                continue;
            }
            report.written.push_back(file.path);
        }
        for (const fs::path& stale : outputs.stale) {
            // Removing a file that isn't there returns false without setting ec, so the usual case
            // of no old sidecar is neither reported nor an error.
            if (fs::remove(stale, ec)) report.removed.push_back(stale);
            if (ec) report.errors.push_back(SourceError{stale.generic_string(), 0, "cannot remove: " + ec.message()});
        }
    }
    return report;
}

}  // namespace assetmaker
