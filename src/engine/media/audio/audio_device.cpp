#include "engine/media/audio/audio_device.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/console.hpp"

namespace eng {

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::open() {
    if (is_open()) return true;
    if (!subsystem_started_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log_error("Audio", fmt::format("cannot start audio: {}; playing without sound", SDL_GetError()));
            return false;
        }
        subsystem_started_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::CHANNELS;
    want.samples = BUFFER_FRAMES;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, the mixer always sees 48 kHz stereo.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        log_error("Audio", fmt::format("cannot open an audio device: {}; playing without sound", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_started_ = false;
        return false;
    }
    device_ = id;
    log_info("Audio", fmt::format("audio device open ({}, {} Hz)", SDL_GetCurrentAudioDriver(), have.freq));
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::close() {
    if (device_ != 0) {
        // Waits for a callback in progress, so the mixer is never used after this returns.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_started_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_started_ = false;
    }
}

void AudioDevice::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::CHANNELS);
    device->mixer_.mix(out, frames);
    // The mix itself is not clipped; the card must never see more than full scale.
    for (int i = 0; i < frames * AudioMixer::CHANNELS; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace eng
