/*
 * Mixes playing voices into a tree of buses and writes the root bus as interleaved stereo floats.
 * Each voice holds layers that decode ahead into their own buffers, are resampled by a fixed-point
 * position and are summed into the voice's bus; buses then pass through an optional low-pass
 * filter and their gain into their parent. Control calls and mix share voices_ and buses_ under
 * mutex_. A voice goes from FREE to PLAYING to ENDED, and becomes FREE again only when start_voice
 * or update collects it, so update should be called regularly.
 */
#include "engine/media/audio/audio_mixer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/console.hpp"
#include "engine/media/audio/lowpass_filter.hpp"

namespace eng {

namespace {
// The scratch and bus buffers are sized for this many frames, so mix must cut longer requests into
// blocks.
constexpr int MAX_BLOCK_FRAMES = 256;
// Source frames a layer keeps decoded ahead; one more slot holds the silent frame after the end.
constexpr int CHUNK_FRAMES = 1024;
// The lower bound also keeps a layer's step above zero, which render_layer divides by.
constexpr float MIN_PITCH = 0.125f;
constexpr float MAX_PITCH = 8.0f;
// The upper 32 bits count whole frames and the lower 32 the fraction, so frame 1.5 is 0x180000000.
// Adding steps in integers builds up no rounding error over a long sound.
constexpr std::uint64_t ONE = std::uint64_t{1} << 32;  // positions are 32.32 fixed point
constexpr std::uint64_t FRACTION = ONE - 1;
constexpr float NEG_INF = -std::numeric_limits<float>::infinity();
// The order fixes the bus indices: the constructor creates them in turn, and index 0 is the root.
const char* const STANDARD_BUS_NAMES[] = {"Master", "Music", "SFX", "CompositionBus"};

// dst += src * gain, the gain moving linearly from g0 (before the first frame) to g1 (at the last).
void accumulate(float* dst, const float* src, int frames, float g0, float g1, int ramp_frames) {
    // A steady gain needs no per-frame work, and a steady zero adds nothing at all.
    if (g0 == g1) {
        if (g1 == 0.0f) return;
        for (int i = 0; i < 2 * frames; ++i) dst[i] += src[i] * g1;
        return;
    }
    // The slope is taken over ramp_frames, not frames, because a layer that ends early delivers
    // fewer frames than the block. Going from 1 to 0 over 256 with only 100 delivered, the last
    // one gets 1 - 100/256, about 0.61, as it would in a full block.
    const float step = (g1 - g0) / static_cast<float>(ramp_frames);
    for (int i = 0; i < frames; ++i) {
        float g = g0 + step * static_cast<float>(i + 1);
        dst[2 * i] += src[2 * i] * g;
        dst[2 * i + 1] += src[2 * i + 1] * g;
    }
}
}  // namespace

// A value that glides to its target over a number of frames.
struct AudioMixer::Ramp {
    float now = 1.0f;
    float target = 1.0f;
    float step = 0.0f;
    int left = 0;

    // For values set before anything is heard; on a sounding signal a jump would be audible as a
    // click.
    void jump(float v) {
        now = target = v;
        left = 0;
    }
    // Starts from the present value, so a new target given in the middle of a glide causes no
    // jump. The number of frames must be above zero, since it is a divisor.
    void glide(float v, int frames) {
        target = v;
        left = frames;
        step = (target - now) / static_cast<float>(frames);
    }
    float advance(int frames) {
        if (left <= 0) return now;
        // Lands on the target exactly instead of trusting the summed steps. Gliding from 1 to 0
        // over 480 frames, a first advance of 256 gives about 0.467; the second finds 224 left and
        // returns exactly 0.
        if (frames >= left) {
            now = target;
            left = 0;
        } else {
            now += step * static_cast<float>(frames);
            left -= frames;
        }
        return now;
    }
};

// One source of a voice with its own read-ahead buffer, position and volume.
struct AudioMixer::Layer {
    std::unique_ptr<AudioSource> source;
    std::vector<float> buf;  // stereo frames read from the source
    int buf_frames = 0;
    // A 32.32 position counted from the start of the buffer, not of the sound; refill lowers it
    // whenever it drops played frames.
    std::uint64_t pos = 0;  // into buf
    std::uint64_t step = ONE;
    std::int64_t source_frame = 0;  // the source's next frame to read
    bool loop = false;
    bool source_ended = false;  // nothing more will come; a silent frame closes the buffer
    bool done = false;          // played to the end
    float volume_db = 0.0f;
    Ramp gain;
};

struct AudioMixer::Voice {
    // ENDED is set by the mixing code and keeps the layers in place. Their sources are destroyed
    // later by whoever calls collect_ended, so the audio thread does not have to free memory.
    enum class State { FREE, PLAYING, ENDED };
    State state = State::FREE;
    // Goes up each time the slot is used again, so an id from an earlier sound no longer matches.
    std::uint32_t generation = 0;
    int bus = 0;
    float pitch = 1.0f;
    bool stopping = false;
    Ramp gain;
    std::vector<Layer> layers;
};

struct AudioMixer::Bus {
    std::string name;
    int parent = -1;
    float volume_db = 0.0f;
    bool muted = false;
    Ramp gain;
    bool lowpass_on = false;
    LowPassFilter filter;
    float cutoff = OPEN_CUTOFF_HZ;
    float cutoff_target = OPEN_CUTOFF_HZ;
    float cutoff_step = 0.0f;  // Hz per frame while gliding
    std::int64_t cutoff_left = 0;
    std::vector<float> buf;
};

// The voice slots are all made here, at least one, and their number stays fixed.
AudioMixer::AudioMixer(int max_voices) : voices_(static_cast<std::size_t>(std::max(1, max_voices))) {
    scratch_.resize(2 * MAX_BLOCK_FRAMES);
    for (int i = 0; i < 4; ++i) {
        Bus b;
        b.name = STANDARD_BUS_NAMES[i];
        b.parent = i == 0 ? -1 : MASTER_BUS;
        b.buf.resize(2 * MAX_BLOCK_FRAMES);
        b.filter.set_cutoff(b.cutoff, SAMPLE_RATE);
        buses_.push_back(std::move(b));
    }
}

AudioMixer::~AudioMixer() = default;

// ---------------------------------------------------------------------------------------------
// Buses

int AudioMixer::resolve(const BusRef& bus) const {
    // Takes no lock itself, so callers must hold mutex_. Unknown names and indices are logged and
    // give -1, which the callers turn into doing nothing or a default result.
    if (bus.by_name()) {
        for (std::size_t i = 0; i < buses_.size(); ++i)
            if (buses_[i].name == bus.name()) return static_cast<int>(i);
        log_warn("Audio", fmt::format("no audio bus named '{}'", bus.name()));
        return -1;
    }
    if (bus.index() >= 0 && bus.index() < static_cast<int>(buses_.size())) return bus.index();
    log_warn("Audio", fmt::format("no audio bus {}", bus.index()));
    return -1;
}

int AudioMixer::add_bus(std::string name, BusRef parent) {
    std::lock_guard lock(mutex_);
    // A name already in use returns the existing bus, whose parent stays as it was.
    for (std::size_t i = 0; i < buses_.size(); ++i)
        if (buses_[i].name == name) {
            log_warn("Audio", fmt::format("audio bus '{}' already exists", name));
            return static_cast<int>(i);
        }
    int p = resolve(parent);
    if (p < 0) return -1;
    // A parent always has a lower index than its children, so mixing from the last bus to the first
    // feeds every bus before it is read.
    Bus b;
    b.name = std::move(name);
    b.parent = p;
    b.buf.resize(2 * MAX_BLOCK_FRAMES);
    b.filter.set_cutoff(b.cutoff, SAMPLE_RATE);
    buses_.push_back(std::move(b));
    return static_cast<int>(buses_.size()) - 1;
}

// Unlike resolve, this logs nothing for an unknown name, so it can be used to ask whether a bus
// exists.
int AudioMixer::bus_index(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < buses_.size(); ++i)
        if (buses_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AudioMixer::bus_count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(buses_.size());
}

std::string AudioMixer::bus_name(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(buses_.size())) return {};
    return buses_[static_cast<std::size_t>(index)].name;
}

int AudioMixer::bus_parent(BusRef bus) const {
    std::lock_guard lock(mutex_);
    int i = resolve(bus);
    return i < 0 ? -1 : buses_[static_cast<std::size_t>(i)].parent;
}

void AudioMixer::set_bus_volume_db(BusRef bus, float db) {
    std::lock_guard lock(mutex_);
    int i = resolve(bus);
    if (i < 0) return;
    Bus& b = buses_[static_cast<std::size_t>(i)];
    b.volume_db = db;
    // While the bus is muted the new level is only remembered; set_bus_muted glides to it when the
    // mute is lifted.
    b.gain.glide(b.muted ? 0.0f : db_to_gain(db), GAIN_RAMP_FRAMES);
}

// Returns the level last asked for, even during a glide or while muted.
float AudioMixer::bus_volume_db(BusRef bus) const {
    std::lock_guard lock(mutex_);
    int i = resolve(bus);
    return i < 0 ? 0.0f : buses_[static_cast<std::size_t>(i)].volume_db;
}

void AudioMixer::set_bus_muted(BusRef bus, bool muted) {
    std::lock_guard lock(mutex_);
    int i = resolve(bus);
    if (i < 0) return;
    Bus& b = buses_[static_cast<std::size_t>(i)];
    b.muted = muted;
    b.gain.glide(muted ? 0.0f : db_to_gain(b.volume_db), GAIN_RAMP_FRAMES);
}

bool AudioMixer::bus_muted(BusRef bus) const {
    std::lock_guard lock(mutex_);
    int i = resolve(bus);
    return i >= 0 && buses_[static_cast<std::size_t>(i)].muted;
}

void AudioMixer::set_lowpass_enabled(BusRef bus, bool enabled) {
    std::lock_guard lock(mutex_);
    int i = resolve(bus);
    if (i < 0) return;
    Bus& b = buses_[static_cast<std::size_t>(i)];
    // Only the change from off to on prepares the filter. The cutoff may have moved while it was
    // off, and its stored history belongs to older sound; resetting an already running filter
    // would disturb the signal.
    if (enabled && !b.lowpass_on) {
        b.filter.set_cutoff(b.cutoff, SAMPLE_RATE);
        b.filter.reset();
    }
    b.lowpass_on = enabled;
}

bool AudioMixer::lowpass_enabled(BusRef bus) const {
    std::lock_guard lock(mutex_);
    int i = resolve(bus);
    return i >= 0 && buses_[static_cast<std::size_t>(i)].lowpass_on;
}

void AudioMixer::set_lowpass_cutoff(BusRef bus, float hz, float over_seconds) {
    if (std::isnan(hz)) return;
    std::lock_guard lock(mutex_);
    int i = resolve(bus);
    if (i < 0) return;
    Bus& b = buses_[static_cast<std::size_t>(i)];
    // Half the sample rate is the highest frequency the samples can represent.
    b.cutoff_target = std::clamp(hz, 0.0f, static_cast<float>(SAMPLE_RATE) / 2.0f);
    auto frames = std::isnan(over_seconds) ? std::int64_t{0} : std::llround(std::max(0.0f, over_seconds) * SAMPLE_RATE);
    // A zero, negative or NaN duration sets the cutoff at once. The filter itself is retuned by
    // run_lowpass, or on enabling.
    if (frames <= 0) {
        b.cutoff = b.cutoff_target;
        b.cutoff_left = 0;
        return;
    }
    b.cutoff_left = frames;
    // From 20000 to 2000 Hz over 0.5 s at 48 kHz is 24000 frames, so -0.75 Hz per frame.
    b.cutoff_step = (b.cutoff_target - b.cutoff) / static_cast<float>(frames);
}

// Gives the cutoff reached so far, which during a glide differs from the one asked for.
float AudioMixer::lowpass_cutoff(BusRef bus) const {
    std::lock_guard lock(mutex_);
    int i = resolve(bus);
    return i < 0 ? 0.0f : buses_[static_cast<std::size_t>(i)].cutoff;
}

// ---------------------------------------------------------------------------------------------
// Voices

std::uint64_t AudioMixer::step_for(const Layer& layer, float pitch) {
    int rate = layer.source ? layer.source->sample_rate() : SAMPLE_RATE;
    // Source frames per output frame: 44100 Hz at pitch 1 gives 0.91875, and pitch 2 doubles that.
    // Layers with different sample rates get different steps but advance through the same span of
    // time.
    double step = static_cast<double>(rate) / SAMPLE_RATE * static_cast<double>(pitch);
    return static_cast<std::uint64_t>(std::llround(step * static_cast<double>(ONE)));
}

// Works on a layer no voice owns yet, so seeking and decoding happen without mutex_ and cannot
// hold up the audio thread.
AudioMixer::Layer AudioMixer::prepare_layer(std::unique_ptr<AudioSource> source, const VoiceParams& params,
                                            float volume_db) {
    Layer layer;
    layer.volume_db = volume_db;
    layer.gain.jump(db_to_gain(volume_db));
    layer.loop = params.loop;
    // An unusable source still gives a layer, already marked done. This keeps layer numbers equal
    // to positions in the group passed to play_layers.
    if (!source || source->sample_rate() <= 0) {
        layer.done = layer.source_ended = true;
        return layer;
    }
    layer.source = std::move(source);
    layer.buf.resize(2 * (CHUNK_FRAMES + 1));
    double start = std::isnan(params.start_seconds) ? 0.0 : std::max(0.0, params.start_seconds);
    auto frame = static_cast<std::int64_t>(std::llround(start * layer.source->sample_rate()));
    std::int64_t length = layer.source->length_frames();
    // A start beyond the end of a loop wraps round: 5 s into a 3 s loop starts at 2 s. Without a
    // known length the position is left for the source to judge.
    if (params.loop && length > 0) frame %= length;
    if (frame > 0 && !layer.source->seek(frame)) {
        layer.done = layer.source_ended = true;
        return layer;
    }
    layer.source_frame = frame;
    // Decode the first chunk here, on the caller's thread, so the voice starts without delay.
    refill(layer);
    return layer;
}

VoiceId AudioMixer::play(std::shared_ptr<const SoundData> sound, const VoiceParams& params) {
    if (!sound) return {};
    return play(std::make_unique<SoundDataSource>(std::move(sound)), params);
}

VoiceId AudioMixer::play(std::unique_ptr<AudioSource> source, const VoiceParams& params) {
    if (!source) return {};
    std::vector<Layer> layers;
    layers.push_back(prepare_layer(std::move(source), params, 0.0f));
    return start_voice(std::move(layers), params);
}

VoiceId AudioMixer::play_layers(MusicLayers group, const VoiceParams& params) {
    // A group with some null sources still plays; only one with none at all is refused.
    bool any = std::any_of(group.sources.begin(), group.sources.end(), [](const auto& s) { return s != nullptr; });
    if (!any) return {};
    std::vector<Layer> layers;
    layers.reserve(group.sources.size());
    for (std::size_t i = 0; i < group.sources.size(); ++i) {
        // Missing volumes count as 0 dB, so the volume list may be shorter than the sources.
        float db = i < group.volume_db.size() ? group.volume_db[i] : 0.0f;
        layers.push_back(prepare_layer(std::move(group.sources[i]), params, db));
    }
    return start_voice(std::move(layers), params);
}

// Needs mutex_ held by the caller. Layers are moved out rather than destroyed here, so that their
// sources can report errors and be freed once the lock is released.
void AudioMixer::collect_ended(std::vector<Layer>& garbage) {
    for (Voice& v : voices_) {
        if (v.state != Voice::State::ENDED) continue;
        for (Layer& l : v.layers) garbage.push_back(std::move(l));
        v.layers.clear();
        v.state = Voice::State::FREE;
    }
}

VoiceId AudioMixer::start_voice(std::vector<Layer> layers, const VoiceParams& params) {
    float pitch = std::isnan(params.pitch) ? 1.0f : std::clamp(params.pitch, MIN_PITCH, MAX_PITCH);
    for (Layer& l : layers) l.step = step_for(l, pitch);
    std::vector<Layer> garbage;
    VoiceId id;
    {
        std::lock_guard lock(mutex_);
        // Collecting before the search lets voices that have just finished be used for this sound.
        collect_ended(garbage);
        int bus = resolve(BusRef(params.bus));
        if (bus < 0) return {};
        for (std::size_t slot = 0; slot < voices_.size(); ++slot) {
            Voice& v = voices_[slot];
            if (v.state != Voice::State::FREE) continue;
            v.state = Voice::State::PLAYING;
            ++v.generation;
            // The counter may wrap round to 0, which is skipped so that a used slot's generation
            // is never 0.
            if (v.generation == 0) v.generation = 1;
            v.bus = bus;
            v.pitch = pitch;
            v.stopping = false;
            v.gain.jump(db_to_gain(params.volume_db));
            // A FREE slot has no layers, so the swap leaves the argument empty. If no slot is free
            // the layers stay in the argument and are destroyed after the lock is gone.
            v.layers.swap(layers);
            // Generation above, slot plus one below: slot 0 in generation 1 gives 0x100000001. The
            // added one keeps the low half from being 0 for a valid id.
            id.value = (static_cast<std::uint64_t>(v.generation) << 32) | (slot + 1);
            break;
        }
        if (!id) log_warn("Audio", fmt::format("all {} voices are busy; a sound was dropped", voices_.size()));
    }
    for (Layer& l : garbage)
        if (l.source) l.source->report_errors();
    return id;
}

AudioMixer::Voice* AudioMixer::find(VoiceId id) {
    if (!id) return nullptr;
    // Done in 64 bits, so a low half of 0 wraps to a huge number and fails the range check that
    // follows.
    std::uint64_t slot = (id.value & 0xffffffffu) - 1;
    auto generation = static_cast<std::uint32_t>(id.value >> 32);
    if (slot >= voices_.size()) return nullptr;
    Voice& v = voices_[slot];
    // An ENDED voice is still found until it is collected, so callers that care must check the
    // state themselves.
    if (v.state == Voice::State::FREE || v.generation != generation) return nullptr;
    return &v;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->find(id);
}

void AudioMixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    // A second stop must not restart the fade, which would put off the end of the voice.
    if (v == nullptr || v->state != Voice::State::PLAYING || v->stopping) return;
    v->stopping = true;
    v->gain.glide(0.0f, GAIN_RAMP_FRAMES);
}

bool AudioMixer::is_playing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v != nullptr && v->state == Voice::State::PLAYING && !v->stopping;
}

void AudioMixer::set_voice_volume_db(VoiceId id, float db) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    // A new volume would replace the fade to silence begun by stop, so it is ignored from then on.
    if (v == nullptr || v->stopping) return;
    v->gain.glide(db_to_gain(db), GAIN_RAMP_FRAMES);
}

void AudioMixer::set_voice_pitch(VoiceId id, float pitch) {
    if (std::isnan(pitch)) return;
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (v == nullptr) return;
    v->pitch = std::clamp(pitch, MIN_PITCH, MAX_PITCH);
    for (Layer& l : v->layers) l.step = step_for(l, v->pitch);
}

int AudioMixer::layer_count(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v == nullptr ? 0 : static_cast<int>(v->layers.size());
}

void AudioMixer::set_layer_volume_db(VoiceId id, int layer, float db) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (v == nullptr || layer < 0 || layer >= static_cast<int>(v->layers.size())) return;
    Layer& l = v->layers[static_cast<std::size_t>(layer)];
    l.volume_db = db;
    l.gain.glide(db_to_gain(db), GAIN_RAMP_FRAMES);
}

float AudioMixer::layer_volume_db(VoiceId id, int layer) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    // Negative infinity dB is silence, which tells a missing layer apart from one at 0 dB.
    if (v == nullptr || layer < 0 || layer >= static_cast<int>(v->layers.size())) return NEG_INF;
    return v->layers[static_cast<std::size_t>(layer)].volume_db;
}

double AudioMixer::voice_position_seconds(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    if (v == nullptr) return 0.0;
    // The first layer with a source speaks for the whole voice.
    for (const Layer& l : v->layers) {
        if (!l.source) continue;
        // The source is ahead of what is heard by the frames still waiting in the buffer (less
        // the silent frame that closes an ended source).
        std::int64_t waiting = l.buf_frames - static_cast<std::int64_t>(l.pos >> 32) - (l.source_ended ? 1 : 0);
        std::int64_t at = l.source_frame - std::max<std::int64_t>(0, waiting);
        std::int64_t length = l.source->length_frames();
        // After a loop has wrapped, the difference can be negative: with a length of 1000, the
        // source at 24 and 100 frames waiting, -76 becomes 924.
        if (length > 0) at = ((at % length) + length) % length;
        return static_cast<double>(std::max<std::int64_t>(0, at)) / l.source->sample_rate();
    }
    return 0.0;
}

void AudioMixer::update() {
    std::vector<Layer> garbage;
    {
        std::lock_guard lock(mutex_);
        collect_ended(garbage);
        // Playing sources report under the lock because the audio thread may be reading from them;
        // the collected ones below belong to this call alone.
        for (Voice& v : voices_)
            if (v.state == Voice::State::PLAYING)
                for (Layer& l : v.layers)
                    if (l.source) l.source->report_errors();
    }
    for (Layer& l : garbage)
        if (l.source) l.source->report_errors();
}

// ---------------------------------------------------------------------------------------------
// Mixing (audio thread)

int AudioMixer::pull(Layer& layer, float* dst, int want) {
    int got = 0;
    bool just_rewound = false;
    while (got < want && !layer.source_ended) {
        // A read that returns fewer frames than asked is taken as the end of the source, so a
        // source must fill the request whenever it has more.
        int n = layer.source->read(dst + 2 * got, want - got);
        got += n;
        layer.source_frame += n;
        if (n > 0) just_rewound = false;
        if (got >= want) break;
        // The source ran out: go round again when looping, unless it was empty straight after
        // rewinding (an empty or unreadable source would spin forever).
        if (!layer.loop || just_rewound || !layer.source->seek(0)) {
            layer.source_ended = true;
            break;
        }
        layer.source_frame = 0;
        just_rewound = true;
    }
    return got;
}

bool AudioMixer::refill(Layer& layer) {
    std::uint64_t index = layer.pos >> 32;
    // At high pitch the position can lie beyond the buffer. With 1024 frames and position 1026.5,
    // all 1024 are dropped and 2.5 remains, so the skip carries on into the new frames.
    int first = static_cast<int>(std::min<std::uint64_t>(index, static_cast<std::uint64_t>(layer.buf_frames)));
    int keep = layer.buf_frames - first;
    if (first > 0 && keep > 0)
        std::memmove(layer.buf.data(), layer.buf.data() + 2 * first,
                     sizeof(float) * 2 * static_cast<std::size_t>(keep));
    layer.buf_frames = keep;
    layer.pos -= static_cast<std::uint64_t>(first) << 32;
    if (!layer.source_ended) {
        layer.buf_frames += pull(layer, layer.buf.data() + 2 * layer.buf_frames, CHUNK_FRAMES - layer.buf_frames);
        if (layer.source_ended) {
            // Let the last frame fade into silence instead of into whatever the buffer held.
            layer.buf[2 * layer.buf_frames] = layer.buf[2 * layer.buf_frames + 1] = 0.0f;
            ++layer.buf_frames;
        }
    }
    // True when the current frame and the one after it are both present, as interpolation reads
    // the two.
    return (layer.pos >> 32) + 1 < static_cast<std::uint64_t>(layer.buf_frames);
}

int AudioMixer::render_layer(Layer& layer, float* out, int frames) {
    int i = 0;
    while (i < frames) {
        // The last buffered frame serves only as an end point to interpolate towards, so positions
        // must stay below it.
        std::uint64_t limit = layer.buf_frames > 0 ? static_cast<std::uint64_t>(layer.buf_frames - 1) << 32 : 0;
        if (layer.pos >= limit) {
            if (!refill(layer)) {
                layer.done = true;
                break;
            }
            continue;
        }
        // Frames that can be made before the next frame to interpolate towards runs out.
        std::uint64_t can = (limit - layer.pos - 1) / layer.step + 1;
        // The count above is the distance to the limit divided by the step, rounded up: with limit
        // 3, position 0 and step 2 it is 2, for positions 0 and 2.
        int n = static_cast<int>(std::min<std::uint64_t>(can, static_cast<std::uint64_t>(frames - i)));
        const float* b = layer.buf.data();
        std::uint64_t pos = layer.pos;
        const std::uint64_t step = layer.step;
        float* o = out + 2 * i;
        // At the mixer's own rate and on a whole frame, interpolation would return the samples
        // unchanged, so they are copied.
        if (step == ONE && (pos & FRACTION) == 0) {
            std::memcpy(o, b + 2 * (pos >> 32), sizeof(float) * 2 * static_cast<std::size_t>(n));
            pos += static_cast<std::uint64_t>(n) << 32;
        } else {
            for (int k = 0; k < n; ++k) {
                const float* a = b + 2 * (pos >> 32);
                float t = static_cast<float>(pos & FRACTION) * (1.0f / 4294967296.0f);
                // Each channel is blended with its own next sample, two floats further on because
                // the frames are interleaved.
                o[2 * k] = a[0] + (a[2] - a[0]) * t;
                o[2 * k + 1] = a[1] + (a[3] - a[1]) * t;
                pos += step;
            }
        }
        layer.pos = pos;
        i += n;
    }
    return i;
}

void AudioMixer::render_voice(Voice& v, int frames) {
    float* bus = buses_[static_cast<std::size_t>(v.bus)].buf.data();
    float vg0 = v.gain.now;
    float vg1 = v.gain.advance(frames);
    bool all_done = true;
    for (Layer& l : v.layers) {
        if (l.done) continue;
        int got = render_layer(l, scratch_.data(), frames);
        float lg0 = l.gain.now;
        float lg1 = l.gain.advance(frames);
        // Passes the number of frames actually made, since the rest of the scratch buffer holds
        // leftovers from earlier layers.
        accumulate(bus, scratch_.data(), got, vg0 * lg0, vg1 * lg1, frames);
        if (!l.done) all_done = false;
    }
    // A stopped voice ends only when its fade has run out, even if its layers have more to play.
    if (all_done || (v.stopping && v.gain.left == 0)) v.state = Voice::State::ENDED;
}

void AudioMixer::run_lowpass(Bus& b, int frames) {
    if (!b.lowpass_on) {
        // A glide goes on while the filter is off, so switching it on later finds the cutoff where
        // it should be by then.
        if (b.cutoff_left > 0) {
            std::int64_t n = std::min<std::int64_t>(frames, b.cutoff_left);
            b.cutoff_left -= n;
            b.cutoff = b.cutoff_left == 0 ? b.cutoff_target : b.cutoff + b.cutoff_step * static_cast<float>(n);
        }
        return;
    }
    // The cutoff moves in short steps within the block, so a sweep does not depend on the block
    // length.
    for (int off = 0; off < frames; off += CUTOFF_STEP_FRAMES) {
        int n = std::min(CUTOFF_STEP_FRAMES, frames - off);
        if (b.cutoff_left > 0) {
            std::int64_t m = std::min<std::int64_t>(n, b.cutoff_left);
            b.cutoff_left -= m;
            b.cutoff = b.cutoff_left == 0 ? b.cutoff_target : b.cutoff + b.cutoff_step * static_cast<float>(m);
        }
        // New coefficients are worked out only when the cutoff has changed.
        if (static_cast<double>(b.cutoff) != b.filter.cutoff()) b.filter.set_cutoff(b.cutoff, SAMPLE_RATE);
        b.filter.process(b.buf.data() + 2 * off, n);
    }
}

void AudioMixer::mix_block(float* out, int frames) {
    // Voices and child buses add to these buffers, so last block's sound must be cleared first.
    for (Bus& b : buses_) std::fill_n(b.buf.data(), 2 * frames, 0.0f);
    for (Voice& v : voices_)
        if (v.state == Voice::State::PLAYING) render_voice(v, frames);
    for (int i = static_cast<int>(buses_.size()) - 1; i >= 0; --i) {
        Bus& b = buses_[static_cast<std::size_t>(i)];
        // The filter runs after all the bus's input has arrived and before its gain, on the way to
        // the parent.
        run_lowpass(b, frames);
        float g0 = b.gain.now;
        float g1 = b.gain.advance(frames);
        if (i == 0) {
            std::fill_n(out, 2 * frames, 0.0f);
            accumulate(out, b.buf.data(), frames, g0, g1, frames);
        } else {
            accumulate(buses_[static_cast<std::size_t>(b.parent)].buf.data(), b.buf.data(), frames, g0, g1, frames);
        }
    }
}

void AudioMixer::mix(float* stereo, int frames) {
    if (frames <= 0) return;
    // Held for the whole request, so changes made by other threads take effect between calls to
    // mix, not within one.
    std::lock_guard lock(mutex_);
    for (int done = 0; done < frames;) {
        int n = std::min(MAX_BLOCK_FRAMES, frames - done);
        mix_block(stereo + 2 * done, n);
        done += n;
    }
    frames_mixed_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

// Mixes on the calling thread and moves the voices on just as mix does. A negative count gives an
// empty result.
std::vector<float> AudioMixer::render(int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(std::max(0, frames)));
    mix(out.data(), frames);
    return out;
}

}  // namespace eng
