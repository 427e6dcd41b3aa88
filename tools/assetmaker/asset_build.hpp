#pragma once
// Turns every source under an assets folder into its res/ files, mirroring the folder layout:
// assets/X/name.sprite -> res/X/name.png (+ name.json for animations),
// assets/X/name.score  -> res/X/name.ogg.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assetmaker/source_error.hpp"

namespace assetmaker {

struct OutputFile {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
};

// What one source makes: files to hold these bytes, and files it no longer makes (a sheet that
// dropped to one untagged frame loses its sidecar).
struct SourceOutputs {
    std::vector<OutputFile> files;
    std::vector<std::filesystem::path> stale;
    std::vector<std::string> warnings;
};

// Makes the outputs of one source in memory. `out_stem` is the output path without extension.
Parsed<SourceOutputs> make_outputs(const std::filesystem::path& source, const std::filesystem::path& out_stem);

struct BuildReport {
    std::vector<SourceError> errors;
    std::vector<std::string> warnings;
    std::vector<std::filesystem::path> written;
    std::vector<std::filesystem::path> unchanged;
    std::vector<std::filesystem::path> removed;

    bool ok() const { return errors.empty(); }
};

// Checks every source first; when any fails, nothing is written. An output whose bytes are already
// on disk is left alone, so its file time stays put.
BuildReport build_assets(const std::filesystem::path& assets_dir, const std::filesystem::path& res_dir);

}  // namespace assetmaker
