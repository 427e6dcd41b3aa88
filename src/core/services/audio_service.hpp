#pragma once
// What the core asks of the music and sound manager. The audio subsystem implements it; until it
// exists, RecordingAudio stands in.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "core/services/service_call_log.hpp"

namespace game {

// The manager's sound-effect slots, by group. Each slot holds one or more authored sounds; a play
// picks one of them.
// clang-format off
#define EMBER_SFX_SLOTS(X)                                                                                 \
    /* Combat */                                                                                          \
    X(ATTACK, "attack") X(BLOCK, "block") X(HURT, "hurt") X(POWER_UP, "power_up")                         \
    X(POWER_DOWN, "power_down") X(GAIN_ATTACK, "gain_attack") X(GAIN_SPEED, "gain_speed")                 \
    X(RESTORE_HP, "restore_hp") X(RESTORE_ARMOR, "restore_armor")                                         \
    X(COMBAT_PHASE_CHANGE, "combat_phase_change") X(GENERAL_ENEMY_DEATH, "general_enemy_death")           \
    /* Explore */                                                                                         \
    X(HERO_MOVE, "hero_move") X(HERO_MOVE_FAIL, "hero_move_fail") X(COMBAT_ALERT, "combat_alert")         \
    X(INTERACT_CHEST, "interact_chest") X(INTERACT_TORCH, "interact_torch")                               \
    X(INTERACT_HEAL_FOUNTAIN, "interact_heal_fountain") X(INTERACT_SWITCH, "interact_switch")             \
    X(GAIN_GOLD, "gain_gold") X(EQUIP, "equip") X(LEVEL_UP, "level_up") X(OPEN_DOOR, "open_door")         \
    /* Consumables */                                                                                     \
    X(SMOKE_BOMB, "smoke_bomb")                                                                           \
    /* Interface */                                                                                       \
    X(OVERLAY_OPEN, "overlay_open") X(OVERLAY_CLOSE, "overlay_close")                                     \
    X(INTERACT_POPUP_OPEN, "interact_popup_open") X(INTERACT_POPUP_CLOSE, "interact_popup_close")         \
    X(HOVER_BUTTON, "hover_button") X(SELECT_BUTTON, "select_button")
// clang-format on

#define EMBER_SFX_MEMBER(value, name) value,
enum class SfxSlot : int { EMBER_SFX_SLOTS(EMBER_SFX_MEMBER) };
#undef EMBER_SFX_MEMBER

#define EMBER_SFX_NAME(value, name) std::pair{SfxSlot::value, std::string_view{name}},
inline constexpr std::array SFX_SLOT_NAMES{EMBER_SFX_SLOTS(EMBER_SFX_NAME)};
#undef EMBER_SFX_NAME
#undef EMBER_SFX_SLOTS

// The slot's name as the sound manager's scene calls it ("block", "select_button").
constexpr std::string_view sfx_slot_name(SfxSlot slot) {
    const auto index = static_cast<std::size_t>(slot);
    return index < SFX_SLOT_NAMES.size() ? SFX_SLOT_NAMES[index].second : std::string_view{};
}

class AudioService {
public:
    virtual ~AudioService() = default;

    // Plays one sound of the slot once, on the "SFX" bus, and returns at once. An empty slot plays
    // nothing; there is no failure case.
    virtual void play_sfx(SfxSlot slot) = 0;
    // Opens the music's low-pass filter (800 Hz) over `duration` seconds, replacing a move in
    // progress; with no duration, over the manager's own filter_open_duration.
    virtual void music_fade_in(std::optional<double> duration = std::nullopt) = 0;
};

class RecordingAudio final : public AudioService, public ServiceCallLog {
public:
    RecordingAudio() : ServiceCallLog("AudioManager") {}
    // Logs "play_sfx(block)".
    void play_sfx(SfxSlot slot) override;
    // Logs "music_fade_in(0.5)", or "music_fade_in()" without a duration.
    void music_fade_in(std::optional<double> duration = std::nullopt) override;
};

}  // namespace game
