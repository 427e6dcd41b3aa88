/*
 * Plays a composition's streams as one mixer voice and changes how many layers are heard by fading
 * them. The active layers are those with an index below active_, so fading down takes the top one
 * and fading up the next one above. A fade with a duration is just recorded in its Layer;
 * process() moves it on each frame and passes the volume to the mixer.
 */
#include "audio/composition_player.hpp"

#include <algorithm>
#include <limits>

#include "engine/scene_tree.hpp"

namespace game {

namespace {
// Frame times are sums of 1/60 steps; without a little slack a one-second step would wait a frame.
constexpr double TIME_EPSILON = 1e-9;
}  // namespace

CompositionPlayer::CompositionPlayer(eng::AudioMixer& mixer, std::string name)
    : eng::Node(std::move(name)), mixer_(mixer) {}

CompositionPlayer::~CompositionPlayer() {
    mixer_.stop(voice_);
}

void CompositionPlayer::play_composition(const Composition& c) {
    mixer_.stop(voice_);
    // A stepping in progress was limited to the old composition's layer count, so it must not run
    // on into the new one.
    stepping_.reset();
    eng::MusicLayers sources;
    for (const AudioStream& stream : c.streams) sources.add(stream.open(), ACTIVE_DB);
    voice_ = mixer_.play_layers(std::move(sources), {.bus = eng::COMPOSITION_BUS, .loop = true});
    layers_.assign(c.streams.size(), Layer{});
    active_ = layer_count();
}

void CompositionPlayer::fade_down(double duration) {
    if (active_ == 0) return;
    --active_;
    // The count is lowered first, which makes it the index of the top layer: with 3 active, layer
    // 2 fades. fade_up uses the count as the index before raising it.
    fade_layer(active_, INACTIVE_DB, duration);
}

void CompositionPlayer::fade_up(double duration) {
    if (active_ == layer_count()) return;
    fade_layer(active_, ACTIVE_DB, duration);
    ++active_;
}

void CompositionPlayer::reset_to_layer(int n, double duration) {
    // A duration of 0 or less makes each step instant, but the steps still come one per frame.
    stepping_ = Stepping{.target = std::clamp(n, 0, layer_count()), .every = std::max(0.0, duration)};
    step_towards_target();
}

float CompositionPlayer::layer_volume_db(int layer) const {
    if (layer < 0 || layer >= layer_count()) return -std::numeric_limits<float>::infinity();
    return layers_[static_cast<std::size_t>(layer)].now;
}

void CompositionPlayer::fade_layer(int index, float to, double duration) {
    Layer& layer = layers_[static_cast<std::size_t>(index)];
    // Starting from the current volume keeps a fade reversed halfway from jumping. Fields not
    // named here, `elapsed` among them, return to their defaults.
    layer = {.from = layer.now, .to = to, .now = layer.now, .duration = std::max(0.0, duration)};
    if (layer.duration == 0.0) {
        layer.now = to;
        mixer_.set_layer_volume_db(voice_, index, to);
    }
}

void CompositionPlayer::step_towards_target() {
    if (!stepping_) return;
    if (active_ < stepping_->target)
        fade_up(stepping_->every);
    else if (active_ > stepping_->target)
        fade_down(stepping_->every);
    if (active_ == stepping_->target)
        stepping_.reset();
    else
        stepping_->until_next = stepping_->every;
}

void CompositionPlayer::advance_fades(double delta) {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        Layer& layer = layers_[i];
        // An exact comparison works because a finished fade is set to `to` itself, not to a
        // computed value.
        if (layer.now == layer.to) continue;
        layer.elapsed += delta;
        const bool done = layer.elapsed + TIME_EPSILON >= layer.duration;
        layer.now =
            done ? layer.to : layer.from + (layer.to - layer.from) * static_cast<float>(layer.elapsed / layer.duration);
        mixer_.set_layer_volume_db(voice_, static_cast<int>(i), layer.now);
    }
}

void CompositionPlayer::process(double delta) {
    eng::Input& input = tree()->input();
    if (input.is_action_just_pressed(page_up_)) fade_up(DEFAULT_FADE_SECONDS);
    if (input.is_action_just_pressed(page_down_)) fade_down(DEFAULT_FADE_SECONDS);
    if (stepping_) {
        stepping_->until_next -= delta;
        if (stepping_->until_next <= TIME_EPSILON) step_towards_target();
    }
    advance_fades(delta);
}

}  // namespace game
