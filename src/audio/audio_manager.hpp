#pragma once
// The music and sound manager (the game's "AudioManager"): one music track at a time on the music
// player, any number of short effects on "SFX". It muffles the music with the low-pass on the
// "Music" bus instead of turning it down: the filter closes while a transition covers the screen
// and for menus, and opens for exploring. A synchronised dungeon track's layers follow the hero's
// distance to marked map objects. It works on the frame loop and keeps running while the game is
// paused; the mixer does the sound on its own thread.
//
// Built by the Game through ServiceFactories::audio (see factory()), before the run holder: it
// reads GameManager only from its first frame on, which is when it starts the boot track.
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "audio/audio_records.hpp"
#include "audio/music_player.hpp"
#include "core/game.hpp"
#include "core/game_state.hpp"
#include "core/services/audio_service.hpp"
#include "engine/media/audio/audio_mixer.hpp"
#include "engine/object.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace game {

// Values the manager's scene sets.
struct AudioManagerSettings {
    double filter_close_duration = 0.2;  // seconds, 0 to 5: time to close the low-pass
    double filter_open_duration = 1.0;   // seconds, 0 to 5: time to open it
    MusicTrack::Id boot_track = MusicTrack::Id::TITLE;
    int base_sync_index = 0;          // the sub-stream that always plays at 0 dB
    double layer_silence_db = -60.0;  // -80 to 0: the volume of a silent layer
    double tile_size = 68.0;          // pixels, for distances
};

class AudioManager final : public AudioService, public eng::Object, public eng::FrameUpdatable {
public:
    static constexpr double OPEN_CUTOFF_HZ = 800.0;
    static constexpr double MENU_CUTOFF_HZ = 200.0;
    static constexpr double CLOSED_CUTOFF_HZ = 0.0;
    // A layer this close to its target is left where it is.
    static constexpr double LAYER_SETTLED_DB = 0.05;

    // `library` null: the game's set (AudioLibrary::GAME_LIBRARY_PATH) from the Game's resources.
    // The mixer must outlive the manager.
    AudioManager(Game& game, eng::AudioMixer& mixer, std::shared_ptr<const AudioLibrary> library = nullptr,
                 AudioManagerSettings settings = {});
    ~AudioManager() override;

    // For GameOptions::services.audio. The composition root keeps the mixer (and its device) alive
    // for as long as the Game.
    static ServiceFactories::Factory<AudioService> factory(eng::AudioMixer& mixer, AudioManagerSettings settings = {},
                                                           std::shared_ptr<const AudioLibrary> library = nullptr);
    // The manager serving `game`, or null while a stand-in does.
    static AudioManager* of(Game& game) { return dynamic_cast<AudioManager*>(&game.audio()); }

    // Switches the music at once. The track already playing goes on where it is; SILENT stops the
    // music; with music disabled nothing starts; a track that is not there is reported and the
    // music is left as it was.
    void play_track(MusicTrack::Id id);
    // The boot track, when music is enabled and the track exists.
    void start_music();
    // Stops a playing track and forgets its id.
    void stop_music();
    // Closes the low-pass to 0 Hz over `duration` (default filter_close_duration).
    void music_fade_out(std::optional<double> duration = std::nullopt);
    // Opens it to 800 Hz over `duration` (default filter_open_duration).
    void music_fade_in(std::optional<double> duration = std::nullopt) override;
    // One of the slot's sounds, once, on "SFX". A slot with no effect plays nothing; one whose list
    // is empty says so.
    void play_sfx(SfxSlot slot) override;

    const MusicPlayer& default_music_player() const { return music_player_; }
    // None before the first track and after stop_music.
    std::optional<MusicTrack::Id> current_track() const { return current_track_; }
    // Where the cut-off animation is now, in Hz.
    double music_cutoff_hz() const { return cutoff_.now; }
    // The volume the layer of music_layers[index] aims for; none for an index with no layer.
    std::optional<double> layer_target_db(std::size_t index) const;
    const AudioManagerSettings& settings() const { return settings_; }

    void advance(double delta, bool paused) override;

private:
    // A linear move of the cut-off on the frame loop; a new one replaces it from where it is.
    struct CutoffAnimation {
        double from = 0.0, to = 0.0, duration = 0.0, elapsed = 0.0;
        double now = 0.0;
        bool running = false;
    };

    void connect_events();
    void build_track_map();
    const MusicTrack* registered(MusicTrack::Id id) const;
    void on_gamestate_changed(GameState::State state);
    void set_lowpass(double cutoff_hz, double duration);
    void advance_cutoff(double delta);
    void update_layer_targets();
    double nearest_distance_tiles(const std::string& group) const;
    void ease_layers(double delta);

    Game& game_;
    eng::AudioMixer& mixer_;
    std::shared_ptr<const AudioLibrary> library_;
    AudioManagerSettings settings_;
    eng::DefaultRng rng_;  // start points and effect picks; not the gameplay source
    MusicPlayer music_player_;
    std::array<const MusicTrack*, enum_count<MusicTrack::Id>()> track_map_{};
    std::optional<MusicTrack::Id> current_track_;
    std::vector<double> layer_targets_;  // by index of library_->music_layers
    CutoffAnimation cutoff_;
    std::optional<GameState::State> last_state_;
    bool started_ = false;
};

}  // namespace game
