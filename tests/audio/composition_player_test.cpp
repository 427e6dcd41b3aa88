// The composition player: layers brought in and taken out one at a time, by calls and by the page
// keys, never past the layers there are.
#include <gtest/gtest.h>

#include <vector>

#include "audio/composition_player.hpp"
#include "audio_rig.hpp"
#include "support/game_driver.hpp"

using namespace audio_rig;
using game::Composition;
using game::CompositionPlayer;

namespace {

// Each pitch fits a whole number of periods into half a second, so the layers can be told apart.
// At amplitude 0.2 the three together stay below full scale.
constexpr double LAYER_HZ[] = {200.0, 300.0, 400.0};

struct CompositionRig {
    // Members are destroyed in reverse order, so the mixer is still there when the driver takes
    // its tree down. The player is added through the driver and has to come after it.
    eng::AudioMixer mixer;  // outlives the player in the tree
    testing_support::GameDriver driver;
    CompositionPlayer* player = driver.root()->add<CompositionPlayer>(mixer);

    CompositionRig() {
        player->play_composition(Composition{.streams = {tone_stream(LAYER_HZ[0], 0.2f), tone_stream(LAYER_HZ[1], 0.2f),
                                                         tone_stream(LAYER_HZ[2], 0.2f)}});
    }
    // Steps the tree and then mixes the same frame, so a fade has moved before its sound is taken.
    std::vector<float> run_for(double seconds) {
        std::vector<float> out;
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            driver.step();
            auto sound = mixer.render(FRAME_SAMPLES);
            out.insert(out.end(), sound.begin(), sound.end());
        }
        return out;
    }
    std::vector<float> volumes() const {
        std::vector<float> out;
        for (int i = 0; i < player->layer_count(); ++i) out.push_back(player->layer_volume_db(i));
        return out;
    }
};

// The levels of the three layers over the last half second.
std::vector<double> heard(const std::vector<float>& sound) {
    // Needs at least half a second of sound; with longer runs the start, where a fade may still be
    // going on, is left out.
    const std::size_t frames = sound.size() / 2;
    std::vector<double> out;
    for (double hz : LAYER_HZ) out.push_back(tone_level(sound, hz, frames - RATE / 2, frames));
    return out;
}

}  // namespace

// The count changes at the call, while the volume follows over the duration. The test therefore
// reads the count at once and the volumes only after time has passed.
TEST(CompositionPlayer, LayersFadeOneAtATimeAndStopAtTheBounds) {
    CompositionRig rig;
    EXPECT_EQ(rig.player->get_current_layer_count(), 3);
    auto all = heard(rig.run_for(0.5));
    for (double level : all) EXPECT_NEAR(level, 0.2, 0.005);

    rig.player->fade_up();  // every layer is in already: nothing to raise
    EXPECT_EQ(rig.player->get_current_layer_count(), 3);
    EXPECT_EQ(rig.volumes(), (std::vector<float>{0.0f, 0.0f, 0.0f}));

    rig.player->fade_down(1.0);
    EXPECT_EQ(rig.player->get_current_layer_count(), 2);
    rig.run_for(0.5);
    // The fade is linear in decibels: halfway from 0 to -80 dB the layer stands at -40.
    EXPECT_NEAR(rig.player->layer_volume_db(2), -40.0f, 0.01f);
    // The fade ends half a second into this run, so the part that is measured lies wholly after
    // it.
    auto two = heard(rig.run_for(1.0));
    EXPECT_EQ(rig.volumes(), (std::vector<float>{0.0f, 0.0f, -80.0f}));
    EXPECT_NEAR(two[0], 0.2, 0.005);
    EXPECT_NEAR(two[1], 0.2, 0.005);
    // At -80 dB a tone of 0.2 leaves 0.00002, well under the bound.
    EXPECT_LT(two[2], 0.0001);

    rig.player->fade_down(0.0);
    rig.player->fade_down(0.0);
    rig.player->fade_down(0.0);  // no layer left in: nothing to lower
    EXPECT_EQ(rig.player->get_current_layer_count(), 0);
    auto none = heard(rig.run_for(1.0));
    for (double level : none) EXPECT_LT(level, 0.0001);

    rig.player->fade_up(0.5);
    EXPECT_EQ(rig.player->get_current_layer_count(), 1);
    auto one = heard(rig.run_for(1.0));
    EXPECT_NEAR(one[0], 0.2, 0.005) << "the bottom layer comes back first";
    EXPECT_LT(one[1], 0.0001);
}

TEST(CompositionPlayer, ResetToLayerStepsOnceEveryDurationWithinTheLayersThereAre) {
    struct Case {
        const char* name;
        int start;
        int ask;
        // For 3 down to 0 the first step is taken at once, giving 2, and the next ones follow a
        // second apart. The repeated last number shows that the stepping ends there.
        std::vector<int> counts;  // at once, then after each second
    };
    // Requests outside the layers are held to the ends: 5 acts as 3, and -4 acts as 0.
    const std::vector<Case> cases = {
        {.name = "down to none", .start = 3, .ask = 0, .counts = {2, 1, 0, 0}},
        {.name = "up past the top", .start = 1, .ask = 5, .counts = {2, 3, 3}},
        {.name = "below none", .start = 2, .ask = -4, .counts = {1, 0, 0}},
        {.name = "where it is", .start = 2, .ask = 2, .counts = {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompositionRig rig;
        while (rig.player->get_current_layer_count() > c.start) rig.player->fade_down(0.0);
        rig.player->reset_to_layer(c.ask, 1.0);
        // The first entry is checked before any time runs, which is how the immediate step is told
        // from the timed ones.
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            if (i > 0) rig.run_for(1.0);
            EXPECT_EQ(rig.player->get_current_layer_count(), c.counts[i]) << "after " << i << " s";
        }
    }
}

TEST(CompositionPlayer, PageKeysBringLayersInAndOut) {
    CompositionRig rig;
    // The second key arrives while the first fade is still running, so two layers fade out side by
    // side.
    rig.driver.tap("ui_page_down");
    rig.driver.tap("ui_page_down");
    EXPECT_EQ(rig.player->get_current_layer_count(), 1);
    rig.run_for(1.0);
    EXPECT_EQ(rig.volumes(), (std::vector<float>{0.0f, -80.0f, -80.0f})) << "each over a second";
    rig.driver.tap("ui_page_up");
    rig.driver.tap("ui_page_up");
    // From one layer two presses reach the top, and the third must change nothing.
    rig.driver.tap("ui_page_up");
    EXPECT_EQ(rig.player->get_current_layer_count(), 3);
}
