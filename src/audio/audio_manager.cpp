/*
 * Plays one music track at a time and short sound effects through a shared mixer, and shapes the
 * music with a low-pass filter and distance-driven layers. Signals only set goals: a new cut-off
 * move, or new target volumes for the layers. The frame update then carries the music towards
 * those goals, a step per frame. The constructor enables the filter and signs up for frame
 * updates, and the boot track waits for the first of them.
 */
#include "audio/audio_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/game_manager.hpp"
#include "core/resource_cache.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/node2d.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "AudioManager";
constexpr double MAX_FILTER_DURATION = 5.0;
// Frame times are sums of 1/60 steps; without a little slack a 0.2 s move would need a 13th frame.
constexpr double TIME_EPSILON = 1e-9;

// The states whose menus muffle the music.
bool muffles(GameState::State state) {
    using S = GameState::State;
    return state == S::LOOT || state == S::VENDOR || state == S::ESC_MENU;
}

// Brings the settings into the ranges that the rest of the class relies on. A close duration of 9
// s becomes 5 s, and a silence level of -100 dB becomes -80 dB.
AudioManagerSettings checked(AudioManagerSettings s) {
    s.filter_close_duration = std::clamp(s.filter_close_duration, 0.0, MAX_FILTER_DURATION);
    s.filter_open_duration = std::clamp(s.filter_open_duration, 0.0, MAX_FILTER_DURATION);
    s.layer_silence_db = std::clamp(s.layer_silence_db, -80.0, 0.0);
    // tile_size is a divisor in nearest_distance_tiles(). Written as a negated comparison, the
    // test also catches NaN, which `<= 0.0` would let through.
    if (!(s.tile_size > 0.0)) s.tile_size = AudioManagerSettings{}.tile_size;
    return s;
}

// Returns an empty library when the record cannot be read, so library_ is never null and the other
// methods need no check for it.
std::shared_ptr<const AudioLibrary> game_library(Game& game) {
    if (auto library = game.resources().get<AudioLibrary>(AudioLibrary::GAME_LIBRARY_PATH)) return library;
    eng::log_warn(LOG, "no music or sound effects: the audio record could not be read");
    return std::make_shared<AudioLibrary>();
}

}  // namespace

AudioManager::AudioManager(Game& game, eng::AudioMixer& mixer, std::shared_ptr<const AudioLibrary> library,
                           AudioManagerSettings settings)
    : game_(game),
      mixer_(mixer),
      library_(library ? std::move(library) : game_library(game)),
      settings_(checked(settings)),
      music_player_(mixer) {
    connect_events();
    build_track_map();
    // The music bus carries the filter; muffled to silence until something opens it.
    mixer_.set_lowpass_enabled(eng::MUSIC_BUS, true);
    // This has to follow the enabling of the filter, because set_lowpass() does nothing on a bus
    // without one. The zero duration applies the cut-off at once instead of on the first frame.
    set_lowpass(CLOSED_CUTOFF_HZ, 0.0);
    game_.tree().add_updatable(this);
}

AudioManager::~AudioManager() {
    game_.tree().remove_updatable(this);
}

ServiceFactories::Factory<AudioService> AudioManager::factory(eng::AudioMixer& mixer, AudioManagerSettings settings,
                                                              std::shared_ptr<const AudioLibrary> library) {
    // The mixer is captured by reference and must still exist when the factory runs. A null
    // library is passed on as it is, and the constructor then loads the game's own set.
    return [&mixer, settings, library](Game& game) -> std::unique_ptr<AudioService> {
        return std::make_unique<AudioManager>(game, mixer, library, settings);
    };
}

// The filter handlers all end in set_lowpass(), which replaces a running move, so the latest
// signal wins when a transition and a state change overlap. Layer targets are recomputed only on
// the three signals at the end, not every frame.
void AudioManager::connect_events() {
    SignalBus& bus = game_.signal_bus();
    bus.gamestate_changed.connect([this](GameState::State state) { on_gamestate_changed(state); }, this);
    bus.circle_wipe_in_begins.connect([this] { set_lowpass(CLOSED_CUTOFF_HZ, settings_.filter_close_duration); }, this);
    bus.circle_wipe_out_begins.connect([this] { set_lowpass(OPEN_CUTOFF_HZ, settings_.filter_open_duration); }, this);
    // The fades' own durations are not used: the filter keeps its own pace.
    bus.full_screen_fade_in_requested.connect(
        [this](double) { set_lowpass(CLOSED_CUTOFF_HZ, settings_.filter_close_duration); }, this);
    bus.full_screen_fade_out_requested.connect(
        [this](double) { set_lowpass(OPEN_CUTOFF_HZ, settings_.filter_open_duration); }, this);
    bus.player_moved.connect([this] { update_layer_targets(); }, this);
    bus.dungeon_generate_complete.connect([this] { update_layer_targets(); }, this);
    bus.enemy_died.connect([this] { update_layer_targets(); }, this);
}

// Fills a table from track id to record. The entries point into library_->tracks, and they stay
// valid because library_ shares ownership of a const library for the manager's whole life.
void AudioManager::build_track_map() {
    // A later record with the same id replaces an earlier one; tracks with no stream are skipped.
    for (const MusicTrack& track : library_->tracks)
        if (!track.stream.empty()) track_map_[static_cast<std::size_t>(track.id)] = &track;
}

// ---- music

const MusicTrack* AudioManager::registered(MusicTrack::Id id) const {
    const auto index = static_cast<std::size_t>(id);
    // Null covers both an id outside the table and one whose track was skipped for having no
    // stream.
    return index < track_map_.size() ? track_map_[index] : nullptr;
}

void AudioManager::play_track(MusicTrack::Id id) {
    if (current_track_ == id && music_player_.is_playing()) return;
    current_track_ = id;
    layer_targets_.clear();
    if (id == MusicTrack::Id::SILENT) {
        music_player_.stop();
        return;
    }
    if (!game_.game_manager().music_enabled) return;
    const MusicTrack* track = registered(id);
    if (track == nullptr) {
        eng::log_warn(LOG, fmt::format("no track registered for id {}", to_int(id)));
        return;
    }
    const auto silence = static_cast<float>(settings_.layer_silence_db);
    // Start volumes, one per sub-stream. With three sub-streams, layers on 1 and 2, base index 0
    // and silence at -60 dB, the result is 0, -60, -60. Sub-streams that belong to no layer stay
    // at 0 dB, and layer indices outside the stream are ignored.
    std::vector<float> sub_stream_db(track->stream.size(), 0.0f);
    if (track->synchronized) {
        for (const MusicLayer& layer : library_->music_layers)
            if (layer.sync_index >= 0 && static_cast<std::size_t>(layer.sync_index) < sub_stream_db.size())
                sub_stream_db[static_cast<std::size_t>(layer.sync_index)] = silence;
        // Done after the layer loop, so the base stays audible even if a layer names the same
        // index.
        if (settings_.base_sync_index >= 0 &&
            static_cast<std::size_t>(settings_.base_sync_index) < sub_stream_db.size())
            sub_stream_db[static_cast<std::size_t>(settings_.base_sync_index)] = 0.0f;
        // One target per library layer, since update_layer_targets() writes by that index. All
        // begin silent and can rise only when a later signal recomputes them.
        layer_targets_.assign(library_->music_layers.size(), settings_.layer_silence_db);
    }
    music_player_.play(*track, track->random_start ? rng_.randf() : 0.0, sub_stream_db);
}

void AudioManager::start_music() {
    // Testing registered() here keeps a missing boot track quiet, where play_track() would log a
    // warning.
    if (game_.game_manager().music_enabled && registered(settings_.boot_track) != nullptr)
        play_track(settings_.boot_track);
}

void AudioManager::stop_music() {
    music_player_.stop();
    current_track_.reset();
    layer_targets_.clear();
}

// ---- low-pass

void AudioManager::music_fade_out(std::optional<double> duration) {
    set_lowpass(CLOSED_CUTOFF_HZ, duration.value_or(settings_.filter_close_duration));
}

void AudioManager::music_fade_in(std::optional<double> duration) {
    set_lowpass(OPEN_CUTOFF_HZ, duration.value_or(settings_.filter_open_duration));
}

// Entering EXPLORE opens the filter and entering a muffling menu half-closes it. Going from LOOT
// to a battle opens it through the last branch, while going from EXPLORE to a battle leaves the
// cut-off alone. The old state is saved before last_state_ is overwritten; it is empty on the
// first change, so the last branch cannot apply then.
void AudioManager::on_gamestate_changed(GameState::State state) {
    const std::optional<GameState::State> left = last_state_;
    last_state_ = state;
    if (state == GameState::State::EXPLORE) {
        set_lowpass(OPEN_CUTOFF_HZ, settings_.filter_open_duration);
    } else if (muffles(state)) {
        set_lowpass(MENU_CUTOFF_HZ, settings_.filter_close_duration);
    } else if (left && muffles(*left)) {
        // A menu closed into a battle, a dialog or the class select: those set no cut-off of their
        // own, so the music would stay muffled until the next exploring.
        set_lowpass(OPEN_CUTOFF_HZ, settings_.filter_open_duration);
    }
}

void AudioManager::set_lowpass(double cutoff_hz, double duration) {
    if (!mixer_.lowpass_enabled(eng::MUSIC_BUS)) return;
    if (std::isnan(duration)) duration = 0.0;
    // The new move starts from the present cut-off, so interrupting a half-finished move causes no
    // jump. `elapsed` is not listed and therefore restarts at 0.
    cutoff_ = {
        .from = cutoff_.now, .to = cutoff_hz, .duration = std::max(0.0, duration), .now = cutoff_.now, .running = true};
    // An instant move is finished here, without waiting for the next frame.
    if (cutoff_.duration <= 0.0) advance_cutoff(0.0);
}

void AudioManager::advance_cutoff(double delta) {
    if (!cutoff_.running) return;
    cutoff_.elapsed += delta;
    const bool done = cutoff_.elapsed + TIME_EPSILON >= cutoff_.duration;
    // Linear interpolation: closing from 800 to 0 Hz over 0.2 s gives 800 - 800 * 0.25 = 600 Hz
    // after 0.05 s. The last step takes `to` exactly, and since a zero duration counts as done,
    // the division is never reached with it.
    cutoff_.now = done ? cutoff_.to : cutoff_.from + (cutoff_.to - cutoff_.from) * (cutoff_.elapsed / cutoff_.duration);
    cutoff_.running = !done;
    // The mixer glides there over the frame's worth of sound, so the filter moves without steps.
    mixer_.set_lowpass_cutoff(eng::MUSIC_BUS, static_cast<float>(cutoff_.now), static_cast<float>(delta));
}

// ---- layers

std::optional<double> AudioManager::layer_target_db(std::size_t index) const {
    if (index >= library_->music_layers.size()) return std::nullopt;
    // With no targets set, as under a track that is not synchronized, an existing layer reports
    // the silent level.
    return index < layer_targets_.size() ? layer_targets_[index] : settings_.layer_silence_db;
}

// Sets only the goals; ease_layers() moves the actual volumes. Outside the dungeon every layer
// aims for silence. Inside it, a layer without a watch group keeps the target it has, which is
// silence from the start of the track.
void AudioManager::update_layer_targets() {
    if (!music_player_.is_synchronized()) return;
    const bool in_dungeon = game_.game_manager().current_screen() == Screen::DUNGEON;
    for (std::size_t i = 0; i < library_->music_layers.size(); ++i) {
        const MusicLayer& layer = library_->music_layers[i];
        if (!in_dungeon) {
            layer_targets_[i] = settings_.layer_silence_db;
        } else if (!layer.watch_group.empty()) {
            layer_targets_[i] = layer.target_db(nearest_distance_tiles(layer.watch_group), settings_.layer_silence_db);
        }
    }
}

// Straight-line distance from the hero to the closest group member, in tiles. With 68-pixel tiles,
// a member 204 pixels across and 272 down is 340 pixels away, which is 5 tiles. An empty group
// gives infinity, and this is passed on to target_db().
double AudioManager::nearest_distance_tiles(const std::string& group) const {
    const eng::Vec2 hero = game_.game_manager().hero_actor_position;
    double nearest = std::numeric_limits<double>::infinity();
    for (eng::Node* node : game_.tree().get_nodes_in_group(group)) {
        const auto* placed = dynamic_cast<const eng::Node2D*>(node);
        // Nodes without a 2D position cannot be measured. Those queued for deletion are passed
        // over so that an enemy on its way out no longer counts as near.
        if (placed == nullptr || node->is_queued_for_deletion()) continue;
        const eng::Vec2 at = placed->global_position();
        nearest = std::min(nearest, std::hypot(static_cast<double>(at.x - hero.x), static_cast<double>(at.y - hero.y)));
    }
    return nearest / settings_.tile_size;
}

void AudioManager::ease_layers(double delta) {
    if (!music_player_.is_synchronized()) return;
    for (std::size_t i = 0; i < library_->music_layers.size(); ++i) {
        const MusicLayer& layer = library_->music_layers[i];
        const double target = i < layer_targets_.size() ? layer_targets_[i] : settings_.layer_silence_db;
        const double present = music_player_.sub_stream_volume_db(layer.sync_index);
        // The easing only approaches its target and would go on setting tiny changes, so a
        // difference under LAYER_SETTLED_DB counts as arrived. A volume that is not finite offers
        // no starting point and is left alone.
        if (!std::isfinite(present) || std::abs(target - present) < LAYER_SETTLED_DB) continue;
        // Exponential easing, which covers the same ground over a given time whatever the frame
        // rate. With a smooth_rate of 2 and half a second, about 63% of the gap closes, so a layer
        // going from -60 to 0 dB reaches roughly -22 dB.
        const double eased = present + (target - present) * (1.0 - std::exp(-layer.smooth_rate * delta));
        music_player_.set_sub_stream_volume_db(layer.sync_index, static_cast<float>(eased));
    }
}

// ---- sound effects

void AudioManager::play_sfx(SfxSlot slot) {
    const SoundEffect* effect = library_->effect(slot);
    if (effect == nullptr) return;
    // The pick is null for an empty list. That is logged as a mistake in the data, whereas a slot
    // with no effect at all returns silently above.
    const auto* sound = rng_.pick(effect->sounds);
    if (sound == nullptr) {
        eng::log_warn(LOG, "Tried to get random sound effect from empty list.");
        return;
    }
    mixer_.play(*sound, {.bus = eng::SFX_BUS, .volume_db = static_cast<float>(effect->volume_db)});
}

// ---- every frame, paused or not

void AudioManager::advance(double delta, bool /*paused*/) {
    if (!started_) {
        // Set whether or not any music starts, so the boot track is tried once and not again on
        // later frames.
        started_ = true;
        start_music();
    }
    // Both steps run after a possible start above, so a track begun in this frame is already
    // included in the easing.
    advance_cutoff(delta);
    ease_layers(delta);
    // Frees the voices of finished effects and prints what the decoders ran into.
    mixer_.update();
}

}  // namespace game
