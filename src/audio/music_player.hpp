#pragma once
// The music manager's one music voice, "MusicPlayer" on the "Music" bus: the stream of the track
// it was last given, looping, and for a synchronised track the volume of every sub-stream. It plays
// nothing by itself.
#include <span>
#include <string_view>
#include <vector>

#include "audio/audio_records.hpp"
#include "engine/media/audio/audio_mixer.hpp"

namespace game {

class MusicPlayer {
public:
    static constexpr std::string_view NAME = "MusicPlayer";

    explicit MusicPlayer(eng::AudioMixer& mixer) : mixer_(mixer) {}
    ~MusicPlayer() { stop(); }
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Replaces what plays with `track`'s stream at its volume, from `start_share` (0 to 1) of the
    // stream's length. A synchronised track's sub-stream i starts at sub_stream_db[i] (0 dB past
    // the end of the list).
    void play(const MusicTrack& track, double start_share, std::span<const float> sub_stream_db);
    // Stops, and forgets the stream.
    void stop();

    bool is_playing() const { return mixer_.is_playing(voice_); }
    // Playing a synchronised stream.
    bool is_synchronized() const { return is_playing() && !sub_stream_db_.empty(); }
    int bus() const { return eng::MUSIC_BUS; }
    float volume_db() const { return volume_db_; }
    // Seconds into the stream (within one round of the loop).
    double position_seconds() const { return mixer_.voice_position_seconds(voice_); }
    eng::VoiceId voice() const { return voice_; }

    int sub_stream_count() const { return static_cast<int>(sub_stream_db_.size()); }
    // The last volume set; -inf for a sub-stream that does not exist.
    float sub_stream_volume_db(int index) const;
    // Sub-streams that do not exist are left alone.
    void set_sub_stream_volume_db(int index, float db);

private:
    eng::AudioMixer& mixer_;
    eng::VoiceId voice_;
    float volume_db_ = 0.0f;
    std::vector<float> sub_stream_db_;  // empty unless a synchronised stream plays
};

}  // namespace game
