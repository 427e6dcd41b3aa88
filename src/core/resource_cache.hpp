#pragma once
// The registry of authored records. Every record lives in one JSON file under res/, named by its
// resource path (no scheme, no extension: "Characters/Classes/knight" is res/Characters/Classes/knight.json)
// and declaring its kind under "record". A path is loaded once and shared: every taker of the same path
// holds the same object and sees its changes. Where the game needs a record of its own, copy() gives a
// deep copy. Paths come from data and save files, so only the files found under res/ when the registry
// was made are ever opened; anything else is reported and yields nullptr.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/json_fields.hpp"

namespace game {

class ResourceCache {
public:
    // The game's res/ folder (the build's EMBER_RES_DIR).
    static std::filesystem::path default_res_root();

    // Indexes the record files under `root` (tests pass a folder of their own).
    explicit ResourceCache(std::filesystem::path root = default_res_root());
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // A plain relative path: segments of letters, digits, '_' and '-' joined by single '/'. Rules out
    // "..", ".", absolute paths, schemes, extensions and backslashes before any lookup.
    static bool is_well_formed(std::string_view path);
    // Well formed and one of the indexed files; no console line.
    bool is_known(std::string_view path) const;
    // The file behind a known path; otherwise a warning and nullopt.
    std::optional<std::filesystem::path> resolve(std::string_view path) const;

    // The shared record of `path`, loaded on first use; nullptr (with a warning) for an unknown path, a
    // file that is not a JSON object, or a record of another kind. Fields of the wrong type keep their
    // defaults, each reported.
    template <class T>
    std::shared_ptr<T> get(std::string_view path);

    // A deep copy of the shared record as it is now: changing one leaves the other alone.
    template <class T>
    std::shared_ptr<T> copy(std::string_view path) {
        auto shared = get<T>(path);
        return shared ? std::make_shared<T>(*shared) : nullptr;
    }

private:
    using Parse = std::shared_ptr<void> (*)(ResourceCache&, const Json&, std::string_view source);
    std::shared_ptr<void> fetch(std::string_view path, std::string_view kind, Parse parse);

    struct Entry {
        std::string_view kind;
        std::shared_ptr<void> record;
    };

    // Looked up by path for every item and enemy made, so hashed; never walked in order.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    std::filesystem::path root_;
    std::unordered_set<std::string, PathHash, std::equal_to<>> known_;
    std::unordered_map<std::string, Entry, PathHash, std::equal_to<>> loaded_;
};

template <class T>
std::shared_ptr<T> ResourceCache::get(std::string_view path) {
    Parse parse = [](ResourceCache& cache, const Json& data, std::string_view source) -> std::shared_ptr<void> {
        auto record = std::make_shared<T>();
        if constexpr (requires { T::from_json(*record, data, cache, source); }) {
            T::from_json(*record, data, cache, source);
        } else {
            T::from_json(*record, data, source);
        }
        return record;
    };
    return std::static_pointer_cast<T>(fetch(path, T::RECORD_KIND, parse));
}

}  // namespace game
