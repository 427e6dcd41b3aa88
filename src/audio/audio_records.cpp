/*
 * Turns one parsed JSON record into an AudioLibrary and answers lookups on the result. from_json
 * makes a Reporter and hands it to the three section readers in turn; they fill `out`, and the
 * Reporter's flag becomes the return value. A fault costs no more than the piece it is in: a value
 * goes back to its default, an entry or file is dropped, and reading goes on. Music files are
 * checked and kept as paths, to be opened at play time, while effect sounds are decoded on the
 * spot. `out` is not cleared first, so tracks and layers are added to those it already holds.
 */
#include "audio/audio_records.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <span>

#include "core/resource_cache.hpp"

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view LOG = "AudioManager";
constexpr std::string_view OGG = ".ogg";

struct Range {
    double low, high;
};
// The header's field comments state the same limits as these four ranges, so a change here belongs
// there too.
constexpr Range VOLUME_DB{-80.0, 24.0};
constexpr Range RANGE_TILES{1.0, 30.0};
constexpr Range CURVE_EXP{0.25, 4.0};
constexpr Range SMOOTH_RATE{1.0, 20.0};

// Everything one record reports goes through here, so each line names the record.
class Reporter {
public:
    explicit Reporter(std::string_view source) : source_(source) {}

    void warn(std::string_view where, std::string_view text) {
        eng::log_warn(LOG, fmt::format("{}: {}: {}", source_, where, text));
        // Nothing sets this back to true, so one warning anywhere in the record decides the final
        // result.
        clean_ = false;
    }
    bool clean() const { return clean_; }

    // The plain fields of one entry, with the same naming.
    template <class T, std::size_t N>
    void fields(T& record, const Json& entry, const std::array<JsonField<T>, N>& table, std::string_view where,
                std::span<const std::string_view> own_keys = {}) {
        const std::string named = fmt::format("{}: {}", source_, where);
        // The read stands before `&& clean_` on purpose. The other way round, the short circuit
        // would skip reading the fields of every entry after the first fault, leaving them at
        // their defaults.
        clean_ =
            read_json_fields<T>(record, entry, table, {.subsystem = LOG, .source = named, .skip_keys = own_keys}) &&
            clean_;
    }

    // Puts a value back to its default when it lies outside [low, high].
    void keep_in(double& value, Range range, double fallback, std::string_view where) {
        // Both ends are allowed: with VOLUME_DB, -80 passes and -80.5 goes back to the fallback. A
        // NaN fails both comparisons and is replaced as well.
        if (value >= range.low && value <= range.high) return;
        warn(where,
             fmt::format("{} is outside {} to {}; it keeps its default {}", value, range.low, range.high, fallback));
        value = fallback;
    }

    // "Audio/Music/title.ogg": a plain path inside res/ to an Ogg Vorbis file that is there.
    std::optional<fs::path> audio_file(const ResourceCache& cache, const Json& value, std::string_view where) {
        if (!value.is_string()) {
            warn(where, "should be the path of an .ogg file inside res/");
            return std::nullopt;
        }
        const std::string& path = value.get_ref<const std::string&>();
        // The suffix test has to come first, because a path shorter than ".ogg" would make the
        // subtraction wrap around. What is_well_formed sees is the path without its suffix:
        // "Audio/Music/title" for "Audio/Music/title.ogg". The match is case-sensitive, so ".OGG"
        // is refused.
        if (!path.ends_with(OGG) ||
            !ResourceCache::is_well_formed(std::string_view(path).substr(0, path.size() - OGG.size()))) {
            warn(where, fmt::format("\"{}\" is not a plain path to an .ogg file inside res/", path));
            return std::nullopt;
        }
        fs::path file = cache.root() / path;
        // Passing an error code keeps symlink_status from throwing. For a path that is missing or
        // cannot be read, the status it returns is not that of a regular file, so the test below
        // covers those cases without looking at `ec`.
        std::error_code ec;
        // Links are not followed, as the resource index does not follow them.
        if (!fs::is_regular_file(fs::symlink_status(file, ec))) {
            warn(where, fmt::format("\"{}\" is no file under res/", path));
            return std::nullopt;
        }
        return file;
    }

private:
    std::string_view source_;
    bool clean_ = true;
};

// A list of entries under `key`; reports anything else.
const Json* list_of(const Json& data, std::string_view key, Reporter& report) {
    // An absent key gives nullptr without a warning, since each section is optional. The pointer
    // returned points into `data` and lasts as long as it does.
    auto found = data.find(key);
    if (found == data.end()) return nullptr;
    if (!found->is_array()) {
        report.warn(fmt::format("field \"{}\"", key), "should be a list; it is ignored");
        return nullptr;
    }
    return &*found;
}

void read_stream(MusicTrack& track, const Json& value, const ResourceCache& cache, Reporter& report,
                 const std::string& where) {
    if (value.is_array()) {
        // The form of the value decides, not the number of files: a list with a single entry is
        // still synchronised, and the music player then keeps a volume for it.
        track.synchronized = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // A missing sub-stream keeps its place, so the layers' indexes still name the right ones.
            auto file = report.audio_file(cache, value[i], fmt::format("{} stream[{}]", where, i));
            track.stream.push_back(file ? AudioStream::file(*file) : AudioStream{});
        }
        return;
    }
    // When the file is refused, the stream list stays empty and the track itself is kept, which
    // the header defines as no music.
    if (auto file = report.audio_file(cache, value, where + " stream"))
        track.stream.push_back(AudioStream::file(*file));
}

void read_tracks(AudioLibrary& out, const Json& data, const ResourceCache& cache, Reporter& report) {
    static const std::array<JsonField<MusicTrack>, 2> FIELDS{{
        {"volume_db", &MusicTrack::volume_db},
        {"random_start", &MusicTrack::random_start},
    }};
    // These two keys are read by hand below, so they are named to the field reader as ones to
    // skip.
    static constexpr std::array<std::string_view, 2> OWN{"id", "stream"};
    const Json* list = list_of(data, "tracks", report);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = fmt::format("tracks[{}]", i);
        const Json& entry = (*list)[i];
        // A mistyped id must not stand in for another track, so the track goes.
        auto id_field = entry.find("id");  // end() for anything but an object
        // A missing id, an id that is not a text and a name from_string does not know all end as
        // an empty optional, so one warning serves all three.
        auto id = id_field != entry.end() && id_field->is_string()
                      ? from_string<MusicTrack::Id>(id_field->get_ref<const std::string&>())
                      : std::nullopt;
        if (!id) {
            report.warn(where,
                        "should be a track whose \"id\" is TITLE, VILLAGE, DUNGEON, VENDOR, GAME_OVER or "
                        "SILENT; it is skipped");
            continue;
        }
        MusicTrack track;
        track.id = *id;
        report.fields(track, entry, FIELDS, where, OWN);
        // A track without a "stream" is kept with an empty stream list and draws no warning here.
        // Two entries with the same id are both kept, in list order.
        if (auto stream = entry.find("stream"); stream != entry.end())
            read_stream(track, *stream, cache, report, where);
        report.keep_in(track.volume_db, VOLUME_DB, 0.0, where + " volume_db");
        out.tracks.push_back(std::move(track));
    }
}

void read_layers(AudioLibrary& out, const Json& data, Reporter& report) {
    static const std::array<JsonField<MusicLayer>, 5> FIELDS{{
        {"sync_index", &MusicLayer::sync_index, 0},
        {"watch_group", &MusicLayer::watch_group},
        {"range_tiles", &MusicLayer::range_tiles},
        {"curve_exp", &MusicLayer::curve_exp},
        {"smooth_rate", &MusicLayer::smooth_rate},
    }};
    const Json* list = list_of(data, "music_layers", report);
    if (!list) return;
    // Fallbacks come from a default-made layer, so they follow the initialisers in the header
    // without being repeated here.
    const MusicLayer defaults;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = fmt::format("music_layers[{}]", i);
        const Json& entry = (*list)[i];
        // A track proves itself an object by having an id; a layer has no required key, so its
        // type is tested outright.
        if (!entry.is_object()) {
            report.warn(where, "should be a layer; it is skipped");
            continue;
        }
        MusicLayer layer;
        report.fields(layer, entry, FIELDS, where);
        // The lower limit of 1 also matters to target_db, which divides by range_tiles.
        report.keep_in(layer.range_tiles, RANGE_TILES, defaults.range_tiles, where + " range_tiles");
        report.keep_in(layer.curve_exp, CURVE_EXP, defaults.curve_exp, where + " curve_exp");
        report.keep_in(layer.smooth_rate, SMOOTH_RATE, defaults.smooth_rate, where + " smooth_rate");
        out.music_layers.push_back(std::move(layer));
    }
}

void read_effects(AudioLibrary& out, const Json& data, const ResourceCache& cache, Reporter& report) {
    static const std::array<JsonField<SoundEffect>, 1> FIELDS{{{"volume_db", &SoundEffect::volume_db}}};
    static constexpr std::array<std::string_view, 1> OWN{"sounds"};
    auto found = data.find("sound_effects");
    if (found == data.end()) return;
    if (!found->is_object()) {
        report.warn("field \"sound_effects\"", "should map slot names to effects; it is ignored");
        return;
    }
    for (auto it = found->begin(); it != found->end(); ++it) {
        const std::string where = fmt::format("sound_effects.{}", it.key());
        // The slot table pairs each slot value with its name. The search goes by name, and the
        // slot value found becomes the index into `effects` further down.
        auto slot = std::find_if(SFX_SLOT_NAMES.begin(), SFX_SLOT_NAMES.end(),
                                 [&](const auto& entry) { return entry.second == it.key(); });
        if (slot == SFX_SLOT_NAMES.end()) {
            report.warn(where, "is no sound-effect slot; it is ignored");
            continue;
        }
        const Json& entry = it.value();
        // find() gives end() for anything but an object, so an entry of the wrong type is caught
        // by the same test as one without "sounds".
        auto sounds = entry.find("sounds");
        if (sounds == entry.end() || !sounds->is_array()) {
            report.warn(where, "should hold a list of \"sounds\"; the slot plays nothing");
            continue;
        }
        SoundEffect effect;
        report.fields(effect, entry, FIELDS, where, OWN);
        report.keep_in(effect.volume_db, VOLUME_DB, 0.0, where + " volume_db");
        // Faulty sounds are left out and the rest close up. Unlike the sub-streams of a track,
        // nothing refers to them by index.
        for (std::size_t i = 0; i < sounds->size(); ++i) {
            auto file = report.audio_file(cache, (*sounds)[i], fmt::format("{} sounds[{}]", where, i));
            if (!file) continue;
            if (auto sound = eng::SoundData::load_ogg(file->string()))
                effect.sounds.push_back(std::move(sound));
            else
                report.warn(where, fmt::format("sounds[{}] cannot be decoded; it is left out", i));
        }
        // The effect is stored even if none of its sounds could be loaded. effect() then returns a
        // non-null effect with an empty list, so callers have to allow for that.
        out.effects[static_cast<std::size_t>(slot->first)] = std::move(effect);
    }
}

}  // namespace

// Fades on a curve and converts the result to decibels. With range_tiles 8, curve_exp 1.5 and a
// distance of 4, t is 0.5^1.5, about 0.354, which gives about -9 dB. A negative distance counts as
// 0 and gives 0 dB.
double MusicLayer::target_db(double distance_tiles, double silence_db) const {
    // Written as a negated "less than" so that a NaN distance is silent too, along with an
    // infinite one and one exactly at the range.
    if (!(distance_tiles < range_tiles)) return silence_db;
    const double t = std::pow(1.0 - std::max(0.0, distance_tiles) / range_tiles, curve_exp);
    return t > 0.0 ? std::max(silence_db, 20.0 * std::log10(t)) : silence_db;
}

// Returns nullptr both for a slot value beyond the array and for a slot without an effect. The
// pointer refers into this library, so it ends with the library or when that slot is replaced.
const SoundEffect* AudioLibrary::effect(SfxSlot slot) const {
    const auto index = static_cast<std::size_t>(slot);
    if (index >= effects.size() || !effects[index]) return nullptr;
    return &*effects[index];
}

bool AudioLibrary::from_json(AudioLibrary& out, const Json& data, ResourceCache& cache, std::string_view source) {
    Reporter report(source);
    // The readers pass over an absent section in silence, so without this loop a misspelt section
    // name would go unnoticed. A new section has to be added to this test as well as given a
    // reader.
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        if (key != "record" && key != "tracks" && key != "music_layers" && key != "sound_effects")
            report.warn(fmt::format("field \"{}\"", key), "is unknown; it is ignored");
    }
    read_tracks(out, data, cache, report);
    read_layers(out, data, report);
    read_effects(out, data, cache, report);
    return report.clean();
}

}  // namespace game
