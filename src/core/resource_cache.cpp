/*
 * Walks the resource folder once, at construction, and keeps the extensionless path of each usable
 * .json file in `known_`, the set of paths that may later be opened. A request arrives at `fetch`,
 * which answers from `loaded_` when it can. Otherwise `resolve` turns the path into a file, the
 * text is parsed, the declared kind is compared, and the typed parser supplied by `get` builds the
 * record to be stored. Failures are logged but not remembered, so the same path is tried again on
 * the next request.
 */
#include "core/resource_cache.hpp"

#include <fstream>
#include <sstream>

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view LOG = "Resources";
// Measured on the key alone, without root or extension; a file with a longer key is never indexed.
constexpr std::size_t MAX_PATH_LENGTH = 200;

// The ASCII ranges are spelled out so the answer does not depend on the locale, as std::isalnum
// would.
bool is_path_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

fs::path ResourceCache::default_res_root() {
#ifdef EMBER_RES_DIR
    return fs::path(EMBER_RES_DIR);
#else
    return fs::path("res");
#endif
}

ResourceCache::ResourceCache(fs::path root) : root_(std::move(root)) {
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) {
        eng::log_warn(LOG, fmt::format("resource folder {} not found; no record can be loaded", root_.string()));
        return;
    }
    // Symbolic links are not followed, into folders or files: whatever is indexed lies inside root.
    fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec);
    // A failed increment sets `ec` and ends the walk; the keys gathered so far stay usable.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code status_ec;
        const auto status = it->symlink_status(status_ec);
        if (status_ec || !fs::is_regular_file(status) || it->path().extension() != ".json") continue;
        fs::path relative = it->path().lexically_relative(root_);
        // root/Characters/Classes/knight.json gives the key Characters/Classes/knight, with '/' on
        // every platform. A file named a.b.json leaves "a.b", which the shape check drops because
        // of its dot.
        relative.replace_extension();
        std::string key = relative.generic_string();
        if (is_well_formed(key)) known_.insert(std::move(key));
    }
    if (ec) eng::log_warn(LOG, fmt::format("indexing {} stopped early: {}", root_.string(), ec.message()));
}

bool ResourceCache::is_well_formed(std::string_view path) {
    if (path.empty() || path.size() > MAX_PATH_LENGTH) return false;
    bool segment_started = false;
    for (char c : path) {
        if (c == '/') {
            if (!segment_started) return false;  // leading '/' or "//"
            segment_started = false;
        } else if (is_path_char(c)) {
            segment_started = true;
        } else {
            return false;
        }
    }
    return segment_started;  // no trailing '/'
}

bool ResourceCache::is_known(std::string_view path) const {
    return is_well_formed(path) && known_.find(path) != known_.end();
}

std::optional<fs::path> ResourceCache::resolve(std::string_view path) const {
    if (!is_well_formed(path)) {
        eng::log_warn(LOG, fmt::format("refused resource path \"{}\": not a plain path inside res/", path));
        return std::nullopt;
    }
    if (known_.find(path) == known_.end()) {
        eng::log_warn(LOG, fmt::format("unknown resource path \"{}\"", path));
        return std::nullopt;
    }
    fs::path file = root_ / fs::path(std::string(path));
    file += ".json";
    return file;
}

std::shared_ptr<void> ResourceCache::fetch(std::string_view path, std::string_view kind, Parse parse) {
    if (auto found = loaded_.find(path); found != loaded_.end()) {
        // `get` casts the stored void pointer to its type unchecked, so this comparison is what
        // keeps a record from being read as another type.
        if (found->second.kind != kind) {
            eng::log_warn(LOG, fmt::format("\"{}\" holds a {} record, not a {}", path, found->second.kind, kind));
            return nullptr;
        }
        return found->second.record;
    }
    auto file = resolve(path);
    if (!file) return nullptr;

    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        eng::log_warn(LOG, fmt::format("cannot read \"{}\"", path));
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off; malformed text comes back as a discarded value
    // instead.
    const Json data = Json::parse(text.str(), nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        eng::log_warn(LOG, fmt::format("\"{}\" is not a JSON object", path));
        return nullptr;
    }
    auto declared = data.find("record");
    if (declared == data.end() || !declared->is_string()) {
        eng::log_warn(LOG, fmt::format("\"{}\" does not declare its kind under \"record\"", path));
        return nullptr;
    }
    if (declared->get_ref<const std::string&>() != kind) {
        eng::log_warn(LOG, fmt::format("\"{}\" holds a {} record, not a {}", path,
                                       declared->get_ref<const std::string&>(), kind));
        return nullptr;
    }

    auto record = parse(*this, data, path);
    // Entry keeps `kind` as a view, so the text behind it must outlive the cache.
    loaded_.emplace(std::string(path), Entry{kind, record});
    return record;
}

}  // namespace game
