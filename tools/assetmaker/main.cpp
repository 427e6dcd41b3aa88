// assetmaker ASSETS RES: makes the game's pictures and sounds from the text sources in ASSETS.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>

#include "assetmaker/asset_build.hpp"

// Reads the two folder arguments, runs build_assets once and prints its report. Warnings and
// errors go to stderr, the list of changes to stdout, and the exit code is 1 if the report holds
// any error.
int main(int argc, char** argv) {
    CLI::App app{"Makes res/ pictures (PNG + JSON sidecars) and sounds (Ogg Vorbis) from .sprite and .score sources"};
    std::string assets_dir;
    std::string res_dir;
    bool quiet = false;
    app.add_option("assets", assets_dir, "folder of sources")->required();
    app.add_option("res", res_dir, "folder the outputs go to, mirroring the sources' layout")->required();
    app.add_flag("-q,--quiet", quiet, "print only warnings and errors");
    // The macro returns from main by itself on bad arguments or a help request, so the build below
    // runs only with both folders given.
    CLI11_PARSE(app, argc, argv);

    assetmaker::BuildReport report = assetmaker::build_assets(assets_dir, res_dir);
    for (const std::string& warning : report.warnings) fmt::print(stderr, "warning: {}\n", warning);
    for (const assetmaker::SourceError& error : report.errors) fmt::print(stderr, "error: {}\n", error.text());
    if (!report.ok()) {
        // Errors found while checking sources leave written empty; errors from the write phase may
        // come after some files were already replaced.
        fmt::print(stderr, "assetmaker: {} error(s); {}\n", report.errors.size(),
                   report.written.empty() ? "nothing written" : "some outputs were written");
        return 1;
    }
    // Quiet drops only this part; warnings and errors have been printed above.
    if (!quiet) {
        for (const auto& path : report.written) fmt::print("wrote {}\n", path.generic_string());
        for (const auto& path : report.removed) fmt::print("removed {}\n", path.generic_string());
        fmt::print("assetmaker: {} written, {} unchanged, {} removed\n", report.written.size(), report.unchanged.size(),
                   report.removed.size());
    }
    return 0;
}
