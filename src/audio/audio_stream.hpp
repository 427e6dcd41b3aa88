#pragma once
// One piece of music to play: an Ogg Vorbis file under res/, streamed from disk each time it
// starts, or a sound already held in memory. Tracks and compositions hold these; the music
// player opens a fresh source from one for every play.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/media/audio/audio_source.hpp"
#include "engine/media/audio/sound_data.hpp"

namespace game {

class AudioStream {
public:
    static AudioStream file(std::filesystem::path path);
    static AudioStream sound(std::shared_ptr<const eng::SoundData> data);

    // A new source reading from the start; nullptr (after the reader's console line) when the file
    // cannot be opened.
    std::unique_ptr<eng::AudioSource> open() const;
    // The file, or the sound's name, for console lines.
    std::string name() const;

private:
    std::filesystem::path path_;
    std::shared_ptr<const eng::SoundData> data_;
};

}  // namespace game
