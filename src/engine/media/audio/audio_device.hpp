#pragma once
// The sound card: an SDL audio device (48 kHz float stereo) whose callback pulls from an AudioMixer.
// When no device can be opened it says so on the console and the mixer carries on unheard, so the
// game runs the same with or without sound.
#include <cstdint>

#include "engine/media/audio/audio_mixer.hpp"

namespace eng {

class AudioDevice {
public:
    // Frames per callback: about 10.7 ms at 48 kHz.
    static constexpr int BUFFER_FRAMES = 512;

    explicit AudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts the SDL audio subsystem (SDL_AUDIODRIVER picks the driver) and begins playing.
    // Returns false, after logging an error, when no device could be opened.
    bool open();
    void close();
    bool is_open() const { return device_ != 0; }
    AudioMixer& mixer() { return mixer_; }

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    AudioMixer& mixer_;
    std::uint32_t device_ = 0;
    bool subsystem_started_ = false;
};

}  // namespace eng
