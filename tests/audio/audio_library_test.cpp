// The audio record: faults reported with the record's name and skipped, and the game's own set
// checked as the manager reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "audio/audio_records.hpp"
#include "audio_rig.hpp"
#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "engine/media/audio/vorbis_stream.hpp"

using game::AudioLibrary;
using game::MusicTrack;
using game::ResourceCache;
using game::SfxSlot;
namespace fs = std::filesystem;

namespace {

// The loop runs to the end without stopping at a match, so with duplicate ids the last track that
// has a stream wins, and a record whose stream was refused is passed over. The result is null when
// nothing matches. Otherwise it points into `library.tracks`, so it lasts only as long as the
// library and its unchanged list.
const game::MusicTrack* track_of(const AudioLibrary& library, MusicTrack::Id id) {
    const game::MusicTrack* found = nullptr;
    for (const auto& track : library.tracks)
        if (track.id == id && !track.stream.empty()) found = &track;
    return found;
}

}  // namespace

// Each case is parsed, read into an empty library and judged three ways: the returned flag, the
// console text, and what the library holds afterwards. A new kind of fault needs only a new row in
// the table.
TEST(AudioLibrary, FaultsNameTheRecordAndAreSkipped) {
    struct Case {
        const char* name;
        const char* json;
        // Searched for as a substring, so a fragment is enough. Further messages from the same
        // record are not compared.
        const char* message;  // "" when the record is clean
        std::function<void(const AudioLibrary&)> check;
    };
    const std::vector<Case> cases = {
        {.name = "a clean record",
         .json = R"({"tracks": [{"id": "TITLE", "stream": "Audio/Music/title.ogg", "random_start": false}],
                     "music_layers": [{"sync_index": 1, "watch_group": "enemy_actor"}],
                     "sound_effects": {"block": {"sounds": ["Audio/SoundEffects/block.ogg"], "volume_db": -3},
                                       "smoke_bomb": {"sounds": []}}})",
         .message = "",
         .check =
             [](const AudioLibrary& l) {
                 // A failed ASSERT inside a check leaves only that lambda, here before `tracks[0]`
                 // is read; the loop then goes on with the next case.
                 ASSERT_EQ(l.tracks.size(), 1u);
                 EXPECT_FALSE(l.tracks[0].synchronized);
                 EXPECT_FALSE(l.tracks[0].random_start);
                 EXPECT_EQ(l.music_layers[0].watch_group, "enemy_actor");
                 ASSERT_NE(l.effect(SfxSlot::BLOCK), nullptr);
                 EXPECT_EQ(l.effect(SfxSlot::BLOCK)->sounds.size(), 1u);
                 EXPECT_EQ(l.effect(SfxSlot::BLOCK)->volume_db, -3.0);
                 ASSERT_NE(l.effect(SfxSlot::SMOKE_BOMB), nullptr) << "an empty list is kept, to be reported on play";
                 EXPECT_TRUE(l.effect(SfxSlot::SMOKE_BOMB)->sounds.empty());
                 // A slot missing from the record gives null, while one listed with no sounds
                 // gives an effect with an empty list. Callers have to tell the two apart.
                 EXPECT_EQ(l.effect(SfxSlot::ATTACK), nullptr);
             }},
        {.name = "a mistyped id",
         .json = R"({"tracks": [{"id": "BOSS", "stream": "Audio/Music/title.ogg"}]})",
         .message = "test/audio: tracks[0]: should be a track whose \"id\" is TITLE",
         .check = [](const AudioLibrary& l) { EXPECT_TRUE(l.tracks.empty()); }},
        {.name = "a path out of res/",
         .json = R"({"tracks": [{"id": "TITLE", "stream": "../Audio/Music/title.ogg"}]})",
         .message = "is not a plain path to an .ogg file inside res/",
         .check = [](const AudioLibrary& l) { EXPECT_TRUE(l.tracks[0].stream.empty()); }},
        {.name = "an absolute path",
         .json = R"({"tracks": [{"id": "TITLE", "stream": "/etc/title.ogg"}]})",
         .message = "is not a plain path to an .ogg file inside res/",
         .check = [](const AudioLibrary& l) { EXPECT_TRUE(l.tracks[0].stream.empty()); }},
        {.name = "another format",
         .json = R"({"tracks": [{"id": "TITLE", "stream": "Audio/Music/title.wav"}]})",
         .message = "is not a plain path to an .ogg file inside res/",
         .check = [](const AudioLibrary& l) { EXPECT_TRUE(l.tracks[0].stream.empty()); }},
        {.name = "a sub-stream that is not there keeps its place",
         .json = R"({"tracks": [{"id": "DUNGEON",
                                 "stream": ["Audio/Music/nothing.ogg", "Audio/Music/dungeon_base.ogg"]}]})",
         .message = "test/audio: tracks[0] stream[0]: \"Audio/Music/nothing.ogg\" is no file under res/",
         .check =
             [](const AudioLibrary& l) {
                 // A list in "stream" makes the track synchronized, where the plain string of the
                 // first case does not. The missing file still takes position 0, so the good one
                 // stays at index 1 and a layer's `sync_index` of 1 would still mean the same
                 // sub-stream.
                 EXPECT_TRUE(l.tracks[0].synchronized);
                 EXPECT_EQ(l.tracks[0].stream.size(), 2u);
                 EXPECT_EQ(l.tracks[0].stream[0].open(), nullptr);
                 EXPECT_NE(l.tracks[0].stream[1].open(), nullptr);
             }},
        {.name = "a volume out of range",
         .json = R"({"tracks": [{"id": "TITLE", "stream": "Audio/Music/title.ogg", "volume_db": 40}]})",
         .message = "tracks[0] volume_db: 40 is outside -80 to 24",
         .check = [](const AudioLibrary& l) { EXPECT_EQ(l.tracks[0].volume_db, 0.0); }},
        {.name = "a layer range out of range",
         .json = R"({"music_layers": [{"sync_index": 1, "range_tiles": 0.5, "curve_exp": 9}]})",
         .message = "music_layers[0] range_tiles: 0.5 is outside 1 to 30",
         .check =
             [](const AudioLibrary& l) {
                 // Values out of range are replaced, not clamped: 0.5 becomes 8 and not the lower
                 // bound 1, and 9 becomes 1.5. Each field falls back by itself, though only the
                 // message about the first is compared.
                 EXPECT_EQ(l.music_layers[0].range_tiles, 8.0);
                 EXPECT_EQ(l.music_layers[0].curve_exp, 1.5);
             }},
        {.name = "a field of the wrong type",
         .json = R"({"music_layers": [{"sync_index": "one"}]})",
         .message = "test/audio: music_layers[0]: field \"sync_index\" should be a whole number",
         .check = [](const AudioLibrary& l) { EXPECT_EQ(l.music_layers[0].sync_index, 1); }},
        {.name = "a slot the manager does not have",
         .json = R"({"sound_effects": {"fanfare": {"sounds": ["Audio/SoundEffects/level_up.ogg"]}}})",
         .message = "test/audio: sound_effects.fanfare: is no sound-effect slot",
         .check = [](const AudioLibrary&) {}},
        {.name = "an effect without a list",
         .json = R"({"sound_effects": {"block": {"volume_db": -3}}})",
         .message = "sound_effects.block: should hold a list of \"sounds\"",
         .check = [](const AudioLibrary& l) { EXPECT_EQ(l.effect(SfxSlot::BLOCK), nullptr); }},
        {.name = "an unknown field",
         .json = R"({"tracks": [], "crossfade": 1.5})",
         .message = "test/audio: field \"crossfade\": is unknown",
         .check = [](const AudioLibrary&) {}},
    };
    ResourceCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With exceptions turned off, malformed text comes back as a discarded value. The ASSERT
        // below then ends the whole test, since a broken table row says nothing about the library.
        const auto data = game::Json::parse(c.json, nullptr, false);
        ASSERT_FALSE(data.is_discarded());
        // The capture has to exist before `from_json` runs to catch its messages. A new capture
        // and a new library each round keep one case from passing on the leftovers of another.
        eng::ConsoleCapture console;
        AudioLibrary library;
        const bool clean = AudioLibrary::from_json(library, data, cache, "test/audio");
        const std::string message = c.message;
        // The flag must be true exactly when no message is expected. A record with faults still
        // fills the library with what could be kept, so the check below runs in both outcomes.
        EXPECT_EQ(clean, message.empty()) << console.text();
        if (!message.empty()) {
            EXPECT_TRUE(console.contains(message)) << console.text();
        }
        c.check(library);
    }
}

// Loads the game's own library through the cache, then checks the tracks, the dungeon's layers,
// the effects and the source of each sound file in turn.
TEST(ShippedAudio, EveryTrackAndSlotHasASoundOfItsOwnMadeFromOurSources) {
    ResourceCache cache;
    eng::ConsoleCapture console;
    auto library = cache.get<AudioLibrary>(AudioLibrary::GAME_LIBRARY_PATH);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(console.count(eng::LogLevel::WARN) + console.count(eng::LogLevel::ERROR), 0u) << console.text();

    for (const auto& entry : game::enum_entries<MusicTrack::Id>()) {
        if (entry.value == MusicTrack::Id::SILENT) continue;
        SCOPED_TRACE(entry.name);
        const MusicTrack* track = track_of(*library, entry.value);
        ASSERT_NE(track, nullptr);
        // Lengths are gathered in frames, so a difference too small to show in seconds still
        // counts: 480000 and 480001 make two entries and fail. `track_of` returns no track with an
        // empty stream, so the set cannot stay empty here.
        std::set<std::int64_t> lengths;
        for (const auto& sub_stream : track->stream) {
            auto source = sub_stream.open();
            ASSERT_NE(source, nullptr) << sub_stream.name();
            EXPECT_GE(source->length_seconds(), 10.0) << sub_stream.name();
            EXPECT_LE(source->length_seconds(), 40.0) << sub_stream.name();
            lengths.insert(source->length_frames());
        }
        EXPECT_EQ(lengths.size(), 1u) << "sub-streams of one track loop together only when they are as long";
    }

    const MusicTrack* dungeon = track_of(*library, MusicTrack::Id::DUNGEON);
    ASSERT_NE(dungeon, nullptr);
    EXPECT_TRUE(dungeon->synchronized);
    EXPECT_GE(dungeon->stream.size(), 2u);
    bool enemy_layer = false;
    for (const auto& layer : library->music_layers) {
        // Together the two bounds keep the index on a real layer above the base: with two
        // sub-streams only 1 passes. A negative index fails both, as the cast turns it into a huge
        // number.
        EXPECT_GT(layer.sync_index, 0) << "sub-stream 0 is the base, always at full volume";
        EXPECT_LT(static_cast<std::size_t>(layer.sync_index), dungeon->stream.size());
        enemy_layer = enemy_layer || layer.watch_group == "enemy_actor";
    }
    EXPECT_TRUE(enemy_layer) << "a layer swells near enemies";

    std::vector<std::shared_ptr<const eng::SoundData>> sounds;
    for (const auto& [slot, name] : game::SFX_SLOT_NAMES) {
        SCOPED_TRACE(name);
        const game::SoundEffect* effect = library->effect(slot);
        ASSERT_NE(effect, nullptr);
        // Loading accepts an empty list without a message, so the quiet console above does not
        // prove that a slot has sounds.
        ASSERT_FALSE(effect->sounds.empty());
        for (const auto& sound : effect->sounds) {
            EXPECT_GT(sound->length_seconds(), 0.0);
            EXPECT_LT(sound->length_seconds(), 1.5);
            sounds.push_back(sound);
        }
    }
    // Starting `b` at `a + 1` compares each pair once, across slots as well as within one, and
    // never a sound with itself. Four sounds make six comparisons.
    for (std::size_t a = 0; a < sounds.size(); ++a)
        for (std::size_t b = a + 1; b < sounds.size(); ++b)
            EXPECT_NE(sounds[a]->samples(), sounds[b]->samples()) << sounds[a]->name() << " and " << sounds[b]->name();

    // Every sound under res/Audio is made by the asset maker from a score of ours.
    const fs::path res = ResourceCache::default_res_root();
    // The two trees mirror each other: `res/Audio/Music/title.ogg` needs
    // `assets/Audio/Music/title.score`. Only this direction is checked, so a score without a sound
    // goes unnoticed.
    const fs::path assets = res.parent_path() / "assets";
    for (const auto& file : fs::recursive_directory_iterator(res / "Audio")) {
        if (file.path().extension() != ".ogg") continue;
        fs::path score = assets / file.path().lexically_relative(res);
        score.replace_extension(".score");
        EXPECT_TRUE(fs::is_regular_file(score)) << file.path() << " has no source " << score;
    }
}

// Boots the shipped set in the audio rig, switches from the title to the dungeon track and plays
// an effect over it, then reads the console once for the whole course.
TEST(ShippedAudio, TheGameSetBootsOnItsTitleAndPlaysTheDungeonInLayers) {
    audio_rig::AudioRig rig(nullptr);
    rig.run_frames(1);
    // The reference is kept across the track change, so the later checks look at the same player
    // after it has switched from the title to the dungeon.
    const game::MusicPlayer& player = rig.audio().default_music_player();
    EXPECT_EQ(rig.audio().current_track(), MusicTrack::Id::TITLE);
    EXPECT_TRUE(player.is_playing());
    rig.audio().music_fade_in(0.0);
    rig.audio().play_track(MusicTrack::Id::DUNGEON);
    EXPECT_TRUE(player.is_synchronized());
    EXPECT_GE(player.sub_stream_count(), 2);
    auto sound = rig.run_for(0.5);
    // Silence would give a level of 0, so this shows that the layered track is really heard and
    // not merely marked as playing.
    EXPECT_GT(audio_rig::rms(sound, 0, sound.size() / 2), 0.01);
    rig.audio().play_sfx(SfxSlot::LEVEL_UP);
    // The effect gets half a second to play before the console is counted, so a complaint raised
    // while mixing it is included.
    rig.run_for(0.5);
    EXPECT_EQ(rig.driver().console().count(eng::LogLevel::WARN) + rig.driver().console().count(eng::LogLevel::ERROR),
              0u)
        << rig.driver().console().text();
}
