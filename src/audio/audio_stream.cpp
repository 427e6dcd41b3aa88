/*
 * Holds either a file path or sound data, as set by the two factories, and opens or names
 * whichever is there, sound data first.
 */
#include "audio/audio_stream.hpp"

#include "engine/media/audio/vorbis_stream.hpp"

namespace game {

AudioStream AudioStream::file(std::filesystem::path path) {
    AudioStream s;
    s.path_ = std::move(path);
    return s;
}

AudioStream AudioStream::sound(std::shared_ptr<const eng::SoundData> data) {
    AudioStream s;
    s.data_ = std::move(data);
    return s;
}

std::unique_ptr<eng::AudioSource> AudioStream::open() const {
    if (data_) return std::make_unique<eng::SoundDataSource>(data_);
    // A default-made stream has neither; the record reader uses one to hold a faulty sub-stream's
    // place.
    if (path_.empty()) return nullptr;
    return eng::VorbisStream::open(path_.string());
}

std::string AudioStream::name() const {
    return data_ ? data_->name() : path_.generic_string();
}

}  // namespace game
