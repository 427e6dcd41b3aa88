/*
 * Scans the set folders for room files, sorts their paths into categories and writes the result as
 * catalogue text. A run goes through the folders first, then builds the whole text in memory,
 * echoes it to the progress stream and saves it at the end. An unreadable set folder is remembered
 * rather than acted on at once, and the target file is replaced only after a complete scan that
 * found at least one room.
 */
#include "chunkpaths/catalogue_writer.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace chunkpaths {

namespace fs = std::filesystem;

std::size_t Catalogue::total() const {
    std::size_t sum = 0;
    for (const auto& list : paths) sum += list.size();
    return sum;
}

// The result indexes CATEGORIES and Catalogue::paths, so the numbers must follow the order of that
// array.
std::size_t category_of_folder(std::string_view folder) {
    if (folder == "set5") return 1;
    if (folder == "set6") return 2;
    if (folder == "set7") return 3;
    if (folder == "set8") return 4;
    return 0;
}

std::string catalogue_text(const Catalogue& catalogue) {
    std::string text = "# Generated chunk paths: copy them into the chunk catalogue of the floor generator\n";
    text += "const CHUNK_PATHS = {\n";
    for (std::size_t i = 0; i < CATEGORIES.size(); ++i) {
        // Sorting a copy leaves the catalogue untouched. The order is by character, so
        // "chunk1n_10" comes before "chunk1n_2".
        std::vector<std::string> sorted = catalogue.paths[i];
        std::sort(sorted.begin(), sorted.end());
        text += "\t\"" + std::string(CATEGORIES[i]) + "\": [\n";
        for (const std::string& path : sorted) text += "\t\t\"" + path + "\",\n";
        text += "\t],\n";
    }
    text += "}\n";
    return text;
}

namespace {

// The names in a folder in name order (the listing order of a folder is not fixed), or false when the
// folder cannot be listed.
bool list_folder(const fs::path& folder, std::vector<fs::directory_entry>& entries) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A failed step sets the code and ends the loop, so the check after it catches errors from the
    // opening as well as from halfway through the listing.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) entries.push_back(*it);
    if (ec) return false;
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return true;
}

// A leading underscore keeps a file out of the catalogue. The size test refuses a file named just
// ".chunk", which has no room name.
bool is_room_file(const fs::directory_entry& entry) {
    std::error_code ec;
    const std::string name = entry.path().filename().string();
    return entry.is_regular_file(ec) && !name.starts_with("_") && name.size() > CHUNK_EXTENSION.size() &&
           name.ends_with(CHUNK_EXTENSION);
}

// Writes a sibling file and renames it over the target, so the old catalogue stays in place until
// the new text is complete. The stream's block ends before the rename, which closes the file
// first.
bool save(const fs::path& target, const std::string& text) {
    fs::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file << text;
        // Pushes buffered text out now, so that a write error shows in the check below and isn't
        // lost when the destructor closes the file.
        file.flush();
        if (!file) {
            file.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return !renamed;
}

}  // namespace

bool write_catalogue(const fs::path& res_root, std::ostream& out, std::ostream& err) {
    const fs::path base = res_root / std::string(CHUNK_FOLDER);
    const fs::path target = res_root / std::string(OUTPUT_FILE);

    std::vector<fs::directory_entry> folders;
    if (!list_folder(base, folders)) {
        err << "Failed to open: " << base.generic_string() << "\n";
        err << "Nothing written: " << target.generic_string() << " was left as it was\n";
        return false;
    }

    Catalogue catalogue;
    bool complete = true;
    for (const fs::directory_entry& folder : folders) {
        std::error_code ec;
        if (!folder.is_directory(ec)) continue;  // files beside the set folders are not rooms
        const std::string name = folder.path().filename().string();
        if (name.starts_with("_") || name == "Hallways") {
            out << "Skipping folder: " << name << "\n";
            continue;
        }
        std::vector<fs::directory_entry> files;
        if (!list_folder(folder.path(), files)) {
            err << "Failed to open: " << folder.path().generic_string() << "\n";
            // The scan goes on so that each unreadable folder is reported in one run.
            complete = false;
            continue;
        }
        std::size_t taken = 0;
        for (const fs::directory_entry& file : files) {
            if (!is_room_file(file)) continue;
            const std::string stem = file.path().stem().string();
            // A file set5/a.chunk, say, goes to the vendor list as "Dungeons/MapChunks/set5/a".
            catalogue.paths[category_of_folder(name)].push_back(std::string(CHUNK_FOLDER) + "/" + name + "/" + stem);
            ++taken;
        }
        out << "Scanned " << name << ": " << taken << " chunks\n";
    }

    // A catalogue missing a folder's rooms would silently change every seeded floor once copied in.
    if (!complete) {
        err << "Nothing written: a chunk folder could not be read, so " << target.generic_string()
            << " was left as it was\n";
        return false;
    }
    if (catalogue.total() == 0) {
        err << "No chunks found under " << base.generic_string() << "; nothing written, " << target.generic_string()
            << " was left as it was\n";
        return false;
    }

    const std::string text = catalogue_text(catalogue);
    const std::string rule(80, '=');
    out << rule << "\n" << text << rule << "\n";
    out << "Total chunks found: " << catalogue.total() << "\n";

    if (!save(target, text)) {
        err << "Failed to save to: " << target.generic_string() << "\n";
        return false;
    }
    out << "Saved output to: " << target.generic_string() << "\n";
    return true;
}

}  // namespace chunkpaths
