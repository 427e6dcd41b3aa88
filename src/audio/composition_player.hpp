#pragma once
// A player for layered pieces on the "CompositionBus": every stream of a composition starts at
// once, in sync, and layers are faded out from the top and back in one at a time. No code makes
// one; a scene may place it. While it is in the tree, "ui_page_up" brings in the next layer and
// "ui_page_down" takes out the top one, each over a second.
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_stream.hpp"
#include "engine/input.hpp"
#include "engine/media/audio/audio_mixer.hpp"
#include "engine/node.hpp"

namespace game {

struct Composition {
    std::vector<AudioStream> streams;  // bottom layer first
};

class CompositionPlayer final : public eng::Node {
public:
    static constexpr double DEFAULT_FADE_SECONDS = 1.0;
    static constexpr float ACTIVE_DB = 0.0f;
    static constexpr float INACTIVE_DB = -80.0f;

    explicit CompositionPlayer(eng::AudioMixer& mixer, std::string name = "CompositionPlayer");
    ~CompositionPlayer() override;
    const char* type_name() const override { return "CompositionPlayer"; }

    // Replaces what plays: every stream of `c` at 0 dB, looping, all counted as active.
    void play_composition(const Composition& c);
    // Lowers the top active layer to -80 dB over `duration` and counts one fewer; with no active
    // layer left, does nothing.
    void fade_down(double duration = DEFAULT_FADE_SECONDS);
    // Raises the lowest inactive layer to 0 dB over `duration` and counts one more; with every
    // layer active, does nothing.
    void fade_up(double duration = DEFAULT_FADE_SECONDS);
    int get_current_layer_count() const { return active_; }
    // Steps one layer now and then one every `duration` seconds until `n` (kept within 0 and the
    // number of layers) are active. A new call replaces a stepping in progress.
    void reset_to_layer(int n, double duration = DEFAULT_FADE_SECONDS);

    int layer_count() const { return static_cast<int>(layers_.size()); }
    // Where the layer's fade is now; -inf for a layer that does not exist.
    float layer_volume_db(int layer) const;

protected:
    void process(double delta) override;

private:
    struct Layer {
        float from = ACTIVE_DB, to = ACTIVE_DB, now = ACTIVE_DB;
        double duration = 0.0, elapsed = 0.0;
    };
    struct Stepping {
        int target = 0;
        double every = DEFAULT_FADE_SECONDS;
        double until_next = 0.0;
    };

    void fade_layer(int index, float to, double duration);
    void step_towards_target();
    void advance_fades(double delta);

    eng::AudioMixer& mixer_;
    eng::VoiceId voice_;
    std::vector<Layer> layers_;
    int active_ = 0;
    std::optional<Stepping> stepping_;
    eng::ActionRef page_up_{"ui_page_up"};
    eng::ActionRef page_down_{"ui_page_down"};
};

}  // namespace game
