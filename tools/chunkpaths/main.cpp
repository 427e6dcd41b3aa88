// chunkpaths [RES]: writes RES/chunk_paths_generated.txt, the catalogue of the rooms under
// RES/Dungeons/MapChunks, for a developer to copy into the floor generator's catalogue.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "chunkpaths/catalogue_writer.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Scans the map chunk folders and writes the chunk catalogue text to chunk_paths_generated.txt"};
    std::string res_dir = EMBER_RES_DIR;
    app.add_option("res", res_dir, "the resource root (res/)")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    return chunkpaths::write_catalogue(res_dir, std::cout, std::cerr) ? 0 : 1;
}
