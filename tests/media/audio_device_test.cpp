/*
 * Opens an audio device on a mixer with a working SDL driver and with an unknown one, and checks
 * that the mixer stays usable in both cases. The SDL_AUDIODRIVER variable picks the driver, the
 * test then plays a looping sound while an open device pulls frames on its own thread, and
 * frames_mixed() tells whether that thread is running. At the end the same mixer is rendered by
 * hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio_test_util.hpp"
#include "engine/console.hpp"
#include "engine/media/audio/audio_device.hpp"

using namespace eng;
using namespace audio_test;

namespace {

bool wait_for_frames(const AudioMixer& m, std::uint64_t frames) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The frames come from another thread, so this polls and gives up after five seconds instead
    // of hanging the test.
    while (m.frames_mixed() < frames) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

TEST(AudioDevice, OpensWhereItCanAndOtherwiseLeavesTheMixerWorking) {
    struct Case {
        const char* driver;
        bool opens;
    };
    // The working driver comes again after the failing one, to show that a failed open does not
    // spoil the next.
    const std::vector<Case> cases = {{"dummy", true}, {"no_such_driver", false}, {"dummy", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        ASSERT_EQ(setenv("SDL_AUDIODRIVER", c.driver, 1), 0);
        ConsoleCapture console;
        AudioMixer m;
        auto sound = SoundData::from_pcm(sine(RATE, 440, RATE, 0.5f), 1, RATE);
        VoiceParams loop;
        loop.loop = true;
        {
            // The inner scope destroys the device before the mixer it was given.
            AudioDevice device(m);
            EXPECT_EQ(device.open(), c.opens);
            EXPECT_EQ(device.is_open(), c.opens);
            EXPECT_EQ(console.count(LogLevel::ERROR), c.opens ? 0u : 1u) << console.text();
            // Game-thread calls while the device mixes on its own thread.
            VoiceId v = m.play(sound, loop);
            if (c.opens) {
                for (int i = 0; i < 20; ++i) {
                    m.set_voice_volume_db(v, -static_cast<float>(i));
                    m.set_lowpass_cutoff(MUSIC_BUS, 100.0f * static_cast<float>(i), 0.01f);
                    m.update();
                }
                EXPECT_TRUE(wait_for_frames(m, 4 * AudioDevice::BUFFER_FRAMES));
                device.close();
                EXPECT_FALSE(device.is_open());
                std::uint64_t after_close = m.frames_mixed();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                EXPECT_EQ(m.frames_mixed(), after_close) << "no callback after close";
            }
            m.stop(v);
        }
        // Without a device (or after it closed) the mixer is still there to render.
        m.play(sound, loop);
        auto out = m.render(RATE / 10);
        EXPECT_GT(rms(out, 0, 0, out.size() / 2), 0.1);
    }
}
