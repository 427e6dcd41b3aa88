#pragma once
// The authored records of the music and sound manager: the music tracks (one stream, or
// synchronised sub-streams played as one), the layers whose volume follows the hero's distance to
// marked map objects, and the sounds behind each sound-effect slot. The game's set is one record,
// res/Audio/audio_manager.json, loaded once through the resource cache:
//
//     {"record": "AudioLibrary",
//      "tracks": [{"id": "DUNGEON", "stream": ["Audio/Music/base.ogg", "Audio/Music/layer.ogg"],
//                  "volume_db": 0, "random_start": true}, ...],
//      "music_layers": [{"sync_index": 1, "watch_group": "enemy_actor", "range_tiles": 8,
//                        "curve_exp": 1.5, "smooth_rate": 6}],
//      "sound_effects": {"block": {"sounds": ["Audio/SoundEffects/block.ogg"], "volume_db": 0}, ...}}
//
// A "stream" that is a text is one file; a list is a synchronised stream of those sub-streams.
// Files are Ogg Vorbis, named by plain paths inside res/.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_stream.hpp"
#include "core/enum_names.hpp"
#include "core/json_fields.hpp"
#include "core/services/audio_service.hpp"
#include "engine/media/audio/sound_data.hpp"

#define EMBER_MUSIC_TRACK_VALUES(X) X(TITLE, 0) X(VILLAGE, 1) X(DUNGEON, 2) X(VENDOR, 3) X(GAME_OVER, 4) X(SILENT, 5)

namespace game {

class ResourceCache;

struct MusicTrack {
    EMBER_DECLARE_ENUM(Id, EMBER_MUSIC_TRACK_VALUES);

    Id id = Id::DUNGEON;
    // Empty: no music (the track is skipped). Several sub-streams when `synchronized`.
    std::vector<AudioStream> stream;
    bool synchronized = false;
    double volume_db = 0.0;  // -80 to 24
    bool random_start = true;
};

struct MusicLayer {
    int sync_index = 1;        // the sub-stream of the synchronised track that this layer drives
    std::string watch_group;   // empty: the layer is left alone
    double range_tiles = 8.0;  // 1 to 30: from here on the layer is silent
    double curve_exp = 1.5;    // 0.25 to 4: the shape of the fade with distance
    double smooth_rate = 6.0;  // 1 to 20: how fast the volume follows its target, per second

    // The volume the layer aims for with the nearest watched object `distance_tiles` away (infinite
    // when there is none): 20·log10((1 − d / range)^curve) dB, never below `silence_db`.
    double target_db(double distance_tiles, double silence_db) const;
};

struct SoundEffect {
    std::vector<std::shared_ptr<const eng::SoundData>> sounds;  // one is picked per play
    double volume_db = 0.0;                                     // -80 to 24
};

struct AudioLibrary {
    static constexpr std::string_view RECORD_KIND = "AudioLibrary";
    // The game's set.
    static constexpr std::string_view GAME_LIBRARY_PATH = "Audio/audio_manager";

    std::vector<MusicTrack> tracks;
    std::vector<MusicLayer> music_layers;
    // By slot; none for a slot the record does not name, which plays nothing.
    std::array<std::optional<SoundEffect>, SFX_SLOT_NAMES.size()> effects;

    const SoundEffect* effect(SfxSlot slot) const;

    // Sounds are decoded here. Faults (unknown ids, slots or fields, values out of range, files
    // that are missing or outside res/) are reported with the record's path and skipped. Returns
    // true when nothing was reported.
    static bool from_json(AudioLibrary& out, const Json& data, ResourceCache& cache, std::string_view source);
};

EMBER_ENUM_TRAITS(MusicTrack::Id, EMBER_MUSIC_TRACK_VALUES);

}  // namespace game

#undef EMBER_MUSIC_TRACK_VALUES
