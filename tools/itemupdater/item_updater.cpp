/*
 * Finds the JSON records under a folder and rewrites them with the stat keys they lack. The whole
 * sorted list is collected first, then each file is read, parsed, checked, filled in and written
 * in turn. A file that fails a step is reported and counted, and the run goes on with the next.
 */
#include "itemupdater/item_updater.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

namespace itemupdater {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

void collect(const fs::path& folder, std::vector<fs::path>& files, std::ostream& err, std::size_t& passed_over) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        err << "Cannot open folder " << folder.generic_string() << " (" << ec.message() << "); passed over\n";
        ++passed_over;
        return;
    }
    std::vector<fs::directory_entry> entries;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) entries.push_back(*it);
    // When a listing breaks off part way, the entries read so far are still used and the folder is
    // not counted as passed over.
    if (ec) err << "Cannot read all of folder " << folder.generic_string() << " (" << ec.message() << ")\n";
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        std::error_code kind_error;
        if (entry.is_directory(kind_error)) {
            // The leading-dot rule is for folders alone: a file named .x.json is still collected,
            // and so is the content of a dotted starting folder.
            if (!name.starts_with('.')) collect(entry.path(), files, err, passed_over);
        } else if (entry.is_regular_file(kind_error) && name.ends_with(RECORD_EXTENSION)) {
            files.push_back(entry.path());
        }
    }
}

bool read_text(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file still counts as read: only the buffer's state fails, not the input's, and the
    // parse then turns the empty text away.
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// Through a temporary file beside it, so an interrupted write leaves the record whole.
bool write_text(const fs::path& file, const std::string& text) {
    fs::path temporary = file;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename, and the flush brings a full disk to
        // light while the old record is still in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code renamed;
    fs::rename(temporary, file, renamed);
    if (renamed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return !renamed;
}

enum class Outcome { WRITTEN, SKIPPED };

Outcome update_file(const fs::path& file, std::ostream& err) {
    const std::string where = file.generic_string();
    std::string text;
    if (!read_text(file, text)) {
        err << where << ": cannot be read; left alone\n";
        return Outcome::SKIPPED;
    }
    // With exceptions off, bad JSON comes back as a discarded value. The ordered type keeps the
    // keys in file order.
    Json data = Json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        err << where << ": holds no JSON object; left alone\n";
        return Outcome::SKIPPED;
    }
    auto kind = data.find("record");
    if (kind == data.end() || !kind->is_string()) {
        err << where << ": declares no record kind under \"record\"; left alone\n";
        return Outcome::SKIPPED;
    }
    auto bonuses = data.find("stat_bonuses");
    if (bonuses == data.end()) {
        data["stat_bonuses"] = Json::object();
        // Adding a key can move the members of an ordered object, so the iterator is looked up
        // afresh.
        bonuses = data.find("stat_bonuses");
    } else if (!bonuses->is_object()) {
        err << where << ": \"stat_bonuses\" is not an object; left alone\n";
        return Outcome::SKIPPED;
    }
    for (auto key : EXTRA_STAT_KEYS) {
        // A record with only dodge at 4 keeps that 4 and gains the other six keys at 0.
        if (!bonuses->contains(key)) (*bonuses)[std::string(key)] = 0;
    }
    if (!write_text(file, data.dump(1, '\t') + "\n")) {
        err << where << ": cannot be written; left as it was\n";
        return Outcome::SKIPPED;
    }
    return Outcome::WRITTEN;
}

}  // namespace

std::vector<fs::path> collect_record_files(const fs::path& folder, std::ostream& err, std::size_t& passed_over) {
    std::vector<fs::path> files;
    collect(folder, files, err, passed_over);
    std::sort(files.begin(), files.end());
    return files;
}

UpdateReport update_folder(const fs::path& folder, std::ostream& out, std::ostream& err) {
    UpdateReport report;
    const std::vector<fs::path> files = collect_record_files(folder, err, report.folders_passed_over);
    report.collected = files.size();
    for (const auto& file : files) {
        // Each file ends in one of two outcomes, so collected equals written plus skipped.
        if (update_file(file, err) == Outcome::WRITTEN) {
            ++report.written;
        } else {
            ++report.skipped;
        }
    }
    out << "Updated " << report.collected << " resources\n";
    return report;
}

}  // namespace itemupdater
