#pragma once
// Mixes voices into 48 kHz float stereo. Voices play on buses; every bus sends to a parent bus and
// Master, at the top, is the output. A bus has a volume in dB, a mute, and a low-pass whose cut-off
// can glide over time. No SDL here: AudioDevice feeds mix() to the sound card, tests call it
// directly. Every public call takes the same lock, so the game thread may call while the audio
// thread mixes; mixing itself never allocates, logs or frees (update() does that on the game side).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/audio/audio_source.hpp"
#include "engine/media/audio/audio_types.hpp"
#include "engine/media/audio/sound_data.hpp"

namespace eng {

class AudioMixer {
public:
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int CHANNELS = 2;
    // Volume changes (bus, voice, layer) glide over this many frames, so they never click.
    static constexpr int GAIN_RAMP_FRAMES = 256;
    // A moving cut-off is brought up to date this often.
    static constexpr int CUTOFF_STEP_FRAMES = 32;
    static constexpr int DEFAULT_MAX_VOICES = 128;
    static constexpr float OPEN_CUTOFF_HZ = 20000.0f;

    explicit AudioMixer(int max_voices = DEFAULT_MAX_VOICES);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // --- Buses: Master, Music, SFX and CompositionBus exist from the start (see StandardBus).
    // Adds a bus sending to `parent`; gives its index, the existing one when the name is taken, or
    // -1 (with a warning) when the parent does not exist.
    int add_bus(std::string name, BusRef parent = MASTER_BUS);
    int bus_index(std::string_view name) const;  // -1 when there is no such bus
    int bus_count() const;
    std::string bus_name(int index) const;  // empty for a bad index
    int bus_parent(BusRef bus) const;       // -1 for Master and unknown buses

    // Unknown buses log a warning and are ignored (getters then give 0 / false).
    void set_bus_volume_db(BusRef bus, float db);
    float bus_volume_db(BusRef bus) const;
    void set_bus_muted(BusRef bus, bool muted);
    bool bus_muted(BusRef bus) const;
    void set_lowpass_enabled(BusRef bus, bool enabled);
    bool lowpass_enabled(BusRef bus) const;
    // Moves the cut-off from where it is now to `hz`, linearly over `over_seconds` of mixed audio
    // (at once when 0). A new call replaces a glide in progress. 0 Hz silences the bus.
    void set_lowpass_cutoff(BusRef bus, float hz, float over_seconds = 0.0f);
    float lowpass_cutoff(BusRef bus) const;  // where the glide is now

    // --- Voices. A null sound or source plays nothing and gives an invalid id, as does a full
    // voice pool or an unknown bus (those two with a warning).
    VoiceId play(std::shared_ptr<const SoundData> sound, const VoiceParams& params = {});
    VoiceId play(std::unique_ptr<AudioSource> source, const VoiceParams& params = {});
    // All layers start on the same sample and stay on it.
    VoiceId play_layers(MusicLayers layers, const VoiceParams& params = {});
    // Fades the voice out over GAIN_RAMP_FRAMES; it counts as stopped at once.
    void stop(VoiceId voice);
    bool is_playing(VoiceId voice) const;
    void set_voice_volume_db(VoiceId voice, float db);
    void set_voice_pitch(VoiceId voice, float pitch);  // kept within 1/8 to 8
    int layer_count(VoiceId voice) const;              // 0 when the voice is gone
    void set_layer_volume_db(VoiceId voice, int layer, float db);
    // The last volume set; -inf when the voice or layer is gone.
    float layer_volume_db(VoiceId voice, int layer) const;
    // Where the voice is in its first layer's source, in seconds from the source's start (within
    // one round of a loop); 0 when the voice is gone.
    double voice_position_seconds(VoiceId voice) const;

    // --- Output. Writes `frames` interleaved stereo frames (not clipped).
    void mix(float* stereo, int frames);
    std::vector<float> render(int frames);
    // Game thread, once a frame: frees finished voices and prints decoding problems.
    void update();
    std::uint64_t frames_mixed() const { return frames_mixed_.load(std::memory_order_relaxed); }

private:
    struct Ramp;
    struct Layer;
    struct Voice;
    struct Bus;

    int resolve(const BusRef& bus) const;  // under the lock; warns on unknown buses
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    VoiceId start_voice(std::vector<Layer> layers, const VoiceParams& params);
    void collect_ended(std::vector<Layer>& garbage);
    void mix_block(float* out, int frames);
    void render_voice(Voice& voice, int frames);
    void run_lowpass(Bus& bus, int frames);
    static int render_layer(Layer& layer, float* out, int frames);
    static bool refill(Layer& layer);
    static int pull(Layer& layer, float* dst, int want);
    static Layer prepare_layer(std::unique_ptr<AudioSource> source, const VoiceParams& params, float volume_db);
    static std::uint64_t step_for(const Layer& layer, float pitch);

    mutable std::mutex mutex_;
    std::vector<Bus> buses_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    std::atomic<std::uint64_t> frames_mixed_{0};
};

}  // namespace eng
