#pragma once
// Small records shared by the mixer and its callers: bus and voice handles, play settings, layers.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/audio/audio_source.hpp"

namespace eng {

// 0 dB is unity; -inf (or NaN) is silence. Very loud values are capped so a typo cannot blow the mix up.
inline float db_to_gain(float db) {
    if (std::isnan(db)) return 0.0f;
    if (db > 60.0f) db = 60.0f;
    return std::pow(10.0f, db / 20.0f);
}

inline float gain_to_db(float gain) {
    return gain > 0.0f ? 20.0f * std::log10(gain) : -std::numeric_limits<float>::infinity();
}

// The buses every mixer starts with, in this order; more can be added by name.
enum StandardBus : int { MASTER_BUS = 0, MUSIC_BUS = 1, SFX_BUS = 2, COMPOSITION_BUS = 3 };

// Names a bus by index or by name, so callers can write either set_bus_volume_db(1, ...) or
// set_bus_volume_db("Music", ...). Only lives for the call it is passed to.
class BusRef {
public:
    BusRef(int index) : index_(index) {}                          // NOLINT(google-explicit-constructor)
    BusRef(std::string_view name) : index_(-1), name_(name) {}    // NOLINT(google-explicit-constructor)
    BusRef(const char* name) : index_(-1), name_(name) {}         // NOLINT(google-explicit-constructor)
    BusRef(const std::string& name) : index_(-1), name_(name) {}  // NOLINT(google-explicit-constructor)

    bool by_name() const { return index_ < 0; }
    int index() const { return index_; }
    std::string_view name() const { return name_; }

private:
    int index_;
    std::string_view name_;
};

// A playing sound. Stays valid after the sound ends; calls on an ended voice do nothing.
struct VoiceId {
    std::uint64_t value = 0;
    bool valid() const { return value != 0; }
    explicit operator bool() const { return valid(); }
    bool operator==(const VoiceId&) const = default;
};

struct VoiceParams {
    int bus = SFX_BUS;  // AudioMixer::bus_index() finds a bus by name
    float volume_db = 0.0f;
    float pitch = 1.0f;  // playback speed; 2 is an octave up and half as long
    bool loop = false;
    double start_seconds = 0.0;  // where to start reading each source
};

// Sources that play as one voice, kept on the same sample for as long as they play; each layer's
// volume can change on its own. A null source keeps its index but stays silent.
struct MusicLayers {
    std::vector<std::unique_ptr<AudioSource>> sources;
    std::vector<float> volume_db;  // starting volume per layer; missing entries are 0 dB

    void add(std::unique_ptr<AudioSource> source, float start_volume_db = 0.0f) {
        sources.push_back(std::move(source));
        volume_db.resize(sources.size() - 1, 0.0f);
        volume_db.push_back(start_volume_db);
    }
};

}  // namespace eng
