/*
 * Keeps one mixer voice for the current track and, for a synchronised track, a list of sub-stream
 * volumes beside it. That list is also what marks the stream as synchronised.
 */
#include "audio/music_player.hpp"

#include <limits>
#include <memory>

namespace game {

void MusicPlayer::play(const MusicTrack& track, double start_share, std::span<const float> sub_stream_db) {
    stop();
    // The sources are opened before the parameters are built, because the start time needs a
    // length. The first source that opens with a length other than 0 supplies it: a share of 0.25
    // of 120 seconds starts at 30.
    std::vector<std::unique_ptr<eng::AudioSource>> sources;
    double length = 0.0;
    for (const AudioStream& stream : track.stream) {
        sources.push_back(stream.open());
        if (length == 0.0 && sources.back()) length = sources.back()->length_seconds();
    }
    // Every music stream is a loop.
    eng::VoiceParams params{.bus = bus(),
                            .volume_db = static_cast<float>(track.volume_db),
                            .loop = true,
                            .start_seconds = start_share * length};
    volume_db_ = params.volume_db;
    if (!track.synchronized) {
        if (!sources.empty()) voice_ = mixer_.play(std::move(sources.front()), params);
        return;
    }
    eng::MusicLayers layers;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const float db = i < sub_stream_db.size() ? sub_stream_db[i] : 0.0f;
        layers.add(std::move(sources[i]), db);
        // A volume is stored even for a source that failed to open, so list and mixer layers keep
        // the same indexes.
        sub_stream_db_.push_back(db);
    }
    voice_ = mixer_.play_layers(std::move(layers), params);
    // Without a voice no sub-streams are counted, so later volume calls do nothing.
    if (!voice_) sub_stream_db_.clear();
}

void MusicPlayer::stop() {
    mixer_.stop(voice_);
    voice_ = {};
    sub_stream_db_.clear();
}

float MusicPlayer::sub_stream_volume_db(int index) const {
    if (index < 0 || index >= sub_stream_count()) return -std::numeric_limits<float>::infinity();
    return sub_stream_db_[static_cast<std::size_t>(index)];
}

void MusicPlayer::set_sub_stream_volume_db(int index, float db) {
    if (index < 0 || index >= sub_stream_count()) return;
    sub_stream_db_[static_cast<std::size_t>(index)] = db;
    mixer_.set_layer_volume_db(voice_, index, db);
}

}  // namespace game
