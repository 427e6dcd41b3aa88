/*
 * Turns one table of events into a typed bus by expanding it several times: into the signals,
 * their count, their names and a visitor over them. Because all four come from the same rows, they
 * cannot drift apart when an event is added, renamed or moved. Code that knows its event uses the
 * signal member directly, to connect or to emit, and the compiler checks the argument types. Code
 * that wants the whole bus goes through for_each_event, on which observe_all is built. The bus
 * stores nothing but its signals, so a listener that connects late gets no replay of earlier
 * events.
 */
#pragma once
// The game-wide event bus. Subsystems announce what happened, or ask for something to happen,
// without knowing who listens. Emission is synchronous: listeners run in connection order before
// emit() returns. Records travel by const reference, live objects (characters, items, abilities,
// nodes) by pointer.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fwd.hpp"
#include "core/game_state.hpp"
#include "core/global_enums.hpp"
#include "engine/math.hpp"
#include "engine/signal.hpp"

namespace eng {
// A declaration is enough here because the table only passes a pointer to this type, in
// warp_to_marker, and a pointer to an incomplete type is valid in a signature. A listener that
// reads the marker has to include the full definition itself. The declaration must stand in
// namespace eng: inside game it would introduce a different type, and the table's eng::Node2D
// would not name it. The raw pointer says nothing about ownership or lifetime, so a listener that
// keeps the marker after its call must make sure by other means that the node still exists.
class Node2D;
}

// Every event of the bus, once: X(name, argument types...). Argument names are in comments.
// Icons travel as their resource paths.
// clang-format off
#define EMBER_BUS_EVENTS(X)                                                                                         \
    /* Run, state and saves */                                                                                      \
    X(hero_set)                                                                                                     \
    X(new_run_initiated)                                                                                            \
    X(gamestate_changed, GameState::State /*new_state*/)                                                            \
    X(current_screen_changed, Screen /*new_screen*/)                                                                \
    X(save_game_started)                                                                                            \
    X(save_game_finished)                                                                                           \
    X(save_game_loaded)                                                                                             \
    X(save_game_deleted)                                                                                            \
    X(load_title_screen)                                                                                            \
    X(new_boss_generated)                                                                                           \
    X(font_profile_changed)                                                                                         \
    /* Battle */                                                                                                    \
    X(show_combat_popup)                                                                                            \
    X(show_new_enemy_overlay)                                                                                       \
    X(begin_battle_against, Character* /*enemy*/)                                                                   \
    X(battle_started)                                                                                               \
    X(battle_finished)                                                                                              \
    X(new_turn_started)                                                                                             \
    X(battle_speed_changed)                                                                                         \
    X(attack_animation_finished)                                                                                    \
    X(display_attack_result, const std::string& /*reason_icon*/, const AttackResult& /*attack_result*/)             \
    X(enemy_attacked_hero)                                                                                          \
    X(hero_attacked_enemy)                                                                                          \
    X(hero_dealt_damage, int /*amount*/)                                                                            \
    X(ability_dealt_damage, const AttackResult& /*result*/)                                                         \
    X(ability_activated)                                                                                            \
    X(item_proc, const ProcResult& /*proc_result*/)                                                                 \
    X(condition_triggered, const QueuedEffect& /*effect*/)                                                          \
    X(conditions_changed, Character* /*character*/)                                                                 \
    X(stats_changed, Character* /*character*/, const Dict& /*stats*/, const Dict& /*old_stats*/)                    \
    X(battle_stats_updated)                                                                                         \
    X(armor_lost, Character* /*character*/, int /*amount*/)                                                         \
    X(attacked_with_zero_damage)                                                                                    \
    X(attack_blocked_by_armor)                                                                                      \
    X(turn_start, Character* /*character*/, Character* /*opponent*/)                                                \
    X(ward_absorbed, Character* /*character*/, int /*absorbed*/)                                                    \
    X(display_item_activation, const std::string& /*reason_icon*/, GlobalEnums::StatType /*stat_type*/, int /*value*/)\
    X(enemy_died)                                                                                                   \
    X(hero_died)                                                                                                    \
    X(enemy_killed, GlobalEnums::EnemyID /*enemy_id*/)                                                              \
    X(boss_defeated)                                                                                                \
    X(show_end_demo_screen)                                                                                         \
    X(begin_player_death_sequence)                                                                                  \
    X(play_hero_on_map_death_animation)                                                                             \
    X(hero_death_animation_finished)                                                                                \
    X(shake_screen, double /*lr*/, double /*ud*/, int /*shakes*/)                                                   \
    /* Purse, health and levels */                                                                                  \
    X(gold_gain, int /*amount*/)                                                                                    \
    X(gold_loss, int /*amount*/)                                                                                    \
    X(xp_gain, int /*amount*/)                                                                                      \
    X(sp_gain, int /*amount*/)                                                                                      \
    X(sp_loss, int /*amount*/)                                                                                      \
    X(health_gain, int /*amount*/)                                                                                  \
    X(health_loss, int /*amount*/)                                                                                  \
    X(level_up)                                                                                                     \
    X(level_up_animation_finished)                                                                                  \
    X(show_level_up_screen)                                                                                         \
    /* Items, bag and consumables */                                                                                \
    X(item_looted)                                                                                                  \
    X(add_item_to_inventory, Item* /*item*/)                                                                        \
    X(inventory_updated)                                                                                            \
    X(inventory_equipment_cleared)                                                                                  \
    X(inventory_full_item_swap, Item* /*item*/)                                                                     \
    X(item_swapped)                                                                                                 \
    X(cancel_item_swap)                                                                                             \
    X(item_swap_cancelled)                                                                                          \
    X(chest_window_closed)                                                                                          \
    X(rebuild_item_bag)                                                                                             \
    X(item_ability_hover, const std::string& /*ability_title*/, const std::string& /*ability_description*/)         \
    X(item_ability_mouse_off)                                                                                       \
    X(item_bag_item_mouse_entered, Item* /*item*/)                                                                  \
    X(item_bag_item_mouse_exited)                                                                                   \
    X(inventory_equipment_slot_unlocked)                                                                            \
    X(unlock_equipment_slot)                                                                                        \
    X(debug_unlock_slots)                                                                                           \
    X(add_consumable)                                                                                               \
    X(use_consumable)                                                                                               \
    X(hover_consumable, GlobalEnums::ConsumableItem /*consumable_item*/)                                            \
    X(purchased_consumable, GlobalEnums::ConsumableItem /*consumable_item*/)                                        \
    X(bought_from_dungeon_vendor)                                                                                   \
    /* Map and floor */                                                                                             \
    X(player_moved)                                                                                                 \
    X(player_rested)                                                                                                \
    X(player_global_position, eng::Vec2 /*position*/)                                                               \
    X(player_moved_to_chunk_position, eng::Vec2i /*position*/)                                                      \
    X(dungeon_generate_complete)                                                                                    \
    X(current_poi_grid_ready)                                                                                       \
    X(dungeon_setup_complete)                                                                                       \
    X(spawn_dungeon_actors)                                                                                         \
    X(dungeon_torch_lightmask_reparenting_complete)                                                                 \
    X(dungeon_intro_first_time)                                                                                     \
    X(warp_to_marker, eng::Node2D* /*marker*/)                                                                      \
    X(warp_to_spawn)                                                                                                \
    X(warp_to_boss_room)                                                                                            \
    X(warp_to_debug)                                                                                                \
    X(warp_to_tutorial_bagman)                                                                                      \
    X(warped_to_special_room)                                                                                       \
    X(used_stairs)                                                                                                  \
    X(dev_use_stairs)                                                                                               \
    X(stepped_on_interactable, Screen /*screen*/)                                                                   \
    X(trigger_activated, const std::string& /*trigger_id*/)                                                         \
    X(toggle_dungeon_dim, bool /*value*/)                                                                           \
    X(pan_to_poi, eng::Vec2 /*position*/)                                                                           \
    X(pan_to_poi_begin)                                                                                             \
    X(pan_to_poi_arrived_to_destination)                                                                            \
    X(pan_to_poi_finished)                                                                                          \
    X(door_unlocked)                                                                                                \
    X(portal_used)                                                                                                  \
    X(portal_anim_finished)                                                                                         \
    X(smoke_bomb_used)                                                                                              \
    X(floor_config_changed)                                                                                         \
    X(load_village_screen, GlobalEnums::VillageLoadState /*state*/)                                                 \
    X(load_dungeon_screen)                                                                                          \
    X(enable_embark)                                                                                                \
    /* Torchlight */                                                                                                \
    X(torchlight_changed, double /*torchlight_remaining*/)                                                          \
    X(torchlight_tier_changed, TorchlightTier /*tier*/)                                                             \
    X(torch_collected, int /*id*/)                                                                                  \
    X(out_of_torchlight)                                                                                            \
    /* Quests, achievements, rewards and research */                                                                \
    X(quest_accepted, const std::string& /*quest_id*/)                                                              \
    X(quest_progress_updated, const std::string& /*quest_id*/, int /*current*/, int /*target*/)                     \
    X(quest_completed, const std::string& /*quest_id*/)                                                             \
    X(quest_claimed, const std::string& /*quest_id*/, const Dict& /*rewards*/)                                      \
    X(quest_unlocked, const std::string& /*quest_id*/)                                                              \
    X(quests_cleared)                                                                                               \
    X(quest_complete_animation_finished)                                                                            \
    X(main_quest_complete_animation_finished)                                                                       \
    X(complete_debug_quest)                                                                                         \
    X(villager_rescued)                                                                                             \
    X(rescued_tutorial_villager)                                                                                    \
    X(achievement_completed, const std::string& /*id*/)                                                             \
    X(achievement_claimed, const std::string& /*achievement_id*/, const Dict& /*rewards*/)                          \
    X(claim_another_quest)                                                                                          \
    X(reward_delivery_finished)                                                                                     \
    X(item_unlocked, const std::string& /*reward*/)                                                                 \
    X(class_unlocked, const std::string& /*reward*/)                                                                \
    X(cosmetic_unlocked, const std::string& /*reward*/)                                                             \
    X(ability_unlocked, Ability* /*ability*/)                                                                       \
    X(all_research_complete)                                                                                        \
    X(qboard_update)                                                                                                \
    X(pop_update)                                                                                                   \
    /* Interface, transitions, overlays and audio */                                                                \
    X(log_event, const std::string& /*event*/)                                                                      \
    X(clear_log)                                                                                                    \
    X(show_notification, const std::string& /*message*/)                                                            \
    X(notification_finished)                                                                                        \
    X(display_tutorial_arrow, const std::string& /*id*/, int /*duration*/)                                          \
    X(main_ui_window_focus, GlobalEnums::MainUIwindow /*main_ui_window_enum*/)                                      \
    X(set_character_panel_info_visible, bool /*value*/)                                                             \
    X(boss_flyout_hovered, int /*id*/)                                                                              \
    X(esc_menu_open_requested)                                                                                      \
    X(esc_menu_close_requested)                                                                                     \
    X(close_all_ui_requested)                                                                                       \
    X(crt_toggle, bool /*toggle*/)                                                                                  \
    X(toggle_touch_controls, bool /*toggle*/)                                                                       \
    X(console_open)                                                                                                 \
    X(console_closed)                                                                                               \
    X(overlay_message_closed)                                                                                       \
    X(overlay_message_canceled)                                                                                     \
    X(woosh_out_finished)                                                                                           \
    X(circle_wipe_in)                                                                                               \
    X(circle_wipe_out)                                                                                              \
    X(circle_wipe_in_begins)                                                                                        \
    X(circle_wipe_in_finished)                                                                                      \
    X(circle_wipe_out_begins)                                                                                       \
    X(circle_wipe_out_finished)                                                                                     \
    X(set_circle_wipe_bottom)                                                                                       \
    X(set_circle_wipe_middle)                                                                                       \
    X(dungeon_minimap_setup_complete)                                                                               \
    X(full_screen_fade_in_requested, double /*duration*/)                                                           \
    X(full_screen_fade_out_requested, double /*duration*/)                                                          \
    X(full_screen_fade_in_finished)                                                                                 \
    X(full_screen_fade_out_finished)                                                                                \
    X(show_info_you_died)                                                                                           \
    X(show_overlay_death_summary)                                                                                   \
    X(show_message_tutorial_start)                                                                                  \
    X(show_message_tutorial_end)                                                                                    \
    X(show_message_new_legend_steps)                                                                                \
    X(village_screen_loaded)                                                                                        \
    X(show_info_armor_and_health)                                                                                   \
    X(death_summary_overlay_closed)                                                                                 \
    X(show_dungeon_intro_first_time)                                                                                \
    X(stop_music)                                                                                                   \
    X(start_music)
// clang-format on

namespace game {

// To add an event, add one row to the table; nothing in this class needs editing. Each row but the
// last ends in a backslash, and a row without one ends the table there. Row comments must be block
// comments, since lines are joined before comments are removed and a // would swallow the rows
// after it. Since emission is synchronous, a listener may emit again before the first emit()
// returns: if A handles gold_gain by emitting level_up, the listeners of level_up run before the
// gold_gain listeners connected after A. Emit only once the state that listeners may read is up to
// date.
class SignalBus {
public:
    // This has to be written out: declaring any constructor, even a deleted copy constructor,
    // suppresses the implicit default one, and without this line no bus could be created. It
    // default-constructs each signal in table order and connects nothing, so an event emitted
    // before a subsystem has connected does not reach that subsystem. Startup code therefore has
    // to connect its listeners before it triggers the events they depend on.
    SignalBus() = default;
    // A bus has identity: listeners connect to the signals of one particular object, so an event
    // emitted on a second bus would not be an event on the first. Deleting the copy turns an
    // accidental pass by value, such as a parameter declared SignalBus instead of SignalBus&, into
    // a compile error. Declaring the copy operations also suppresses the implicit moves, so the
    // bus cannot be moved either. Its address, and that of each signal in it, stays the same for
    // its whole life, which lets other code hold a plain pointer to it, as
    // combat_services().signal_bus does. Such a pointer must not outlive the bus.
    SignalBus(const SignalBus&) = delete;
    // An existing bus cannot be overwritten with another one, so assigning a fresh SignalBus is no
    // way to clear the listeners between runs. They are removed through their connections or their
    // owners, or by destroying the whole bus. A class that holds a SignalBus by value loses its
    // own implicit copy and move for the same reason, and has to keep the bus behind a pointer if
    // it needs to be movable.
    SignalBus& operator=(const SignalBus&) = delete;

// The variadic part becomes the template argument list. X(gold_gain, int) gives eng::Signal<int>
// gold_gain; and X(hero_set), which passes no types, gives eng::Signal<> hero_set;. The argument
// names in the rows are comments and have vanished by then, so they document the order but the
// compiler does not check them: swapping current and target in quest_progress_updated, both int,
// would still compile. A type that contains a comma, such as a map of two types, survives as well,
// since __VA_ARGS__ puts the pieces back together with their commas.
#define EMBER_BUS_SIGNAL(name, ...) eng::Signal<__VA_ARGS__> name;
    // The rows are expanded inside namespace game, which is why they can write Character or Screen
    // without a qualifier while engine types need eng::. Expanding the table in another namespace
    // would need those names to be visible there. Each row becomes a public data member, so an
    // event name must be a valid identifier, must occur once, and must differ from the other
    // members, such as EVENT_COUNT or observe_all. Row order is also declaration order: moving a
    // row leaves typed connections and emits alone, but changes its index in EVENT_NAMES and its
    // turn in for_each_event. Arguments taken by const reference are only sure to live during the
    // emit, so a listener that needs them later must copy them.
    EMBER_BUS_EVENTS(EMBER_BUS_SIGNAL)
#undef EMBER_BUS_SIGNAL

#define EMBER_BUS_ONE(name, ...) +1
    static constexpr std::size_t EVENT_COUNT = 0 EMBER_BUS_EVENTS(EMBER_BUS_ONE);
#undef EMBER_BUS_ONE

    // Event names in declaration order, spelled as the members.
#define EMBER_BUS_NAME(name, ...) #name,
    // EVENT_COUNT is the sum 0 +1 +1 ..., with one +1 for each row, so the array is exactly as
    // long as this list and no entry is left empty. The first three entries are "hero_set",
    // "new_run_initiated" and "gamestate_changed", and the last is "start_music". The views point
    // at string literals, which live as long as the program, so they can be stored freely. Being
    // static constexpr, the names can be read without a bus, even at compile time. Renaming a row
    // changes its text here too: uses of the member then stop compiling, but code that compares
    // names as strings does not, and has to be searched by hand.
    static constexpr std::array<std::string_view, EVENT_COUNT> EVENT_NAMES{EMBER_BUS_EVENTS(EMBER_BUS_NAME)};
#undef EMBER_BUS_NAME

    // Calls fn(name, signal) for every event, in declaration order.
    template <class F>
    void for_each_event(F&& fn) {
// The two arguments come from the same token: #name makes the text and the bare name is the member
// itself, passed as an lvalue. X(gold_gain, int) becomes fn(std::string_view("gold_gain"),
// gold_gain);. The signals have different types, so fn needs a generic second parameter, such as
// the auto& in observe_all, and its body must compile for each of them. Taking that parameter by
// value would ask for a copy of the signal instead of the bus's own. The parameter fn hides any
// member of that name, so an event called fn would pass the callable here and not its signal.
#define EMBER_BUS_VISIT(name, ...) fn(std::string_view(#name), name);
        // Expands to a plain sequence of calls, one for each row, with no early exit: a return
        // value from fn is ignored, and an exception leaves the remaining events unvisited. fn is
        // called by name and not forwarded, because the same object serves all the calls and
        // forwarding an rvalue could let the first one consume it. State kept in fn therefore
        // carries over from event to event, as with the vector that observe_all fills. The visit
        // emits nothing by itself. It hands out mutable signals, so fn may connect to them or emit
        // them, and for the same reason the method cannot be called on a const bus.
        EMBER_BUS_EVENTS(EMBER_BUS_VISIT)
#undef EMBER_BUS_VISIT
    }

    // Connects one listener to every event; it receives the name of each event emitted, in emit
    // order, and ignores the arguments. The connections drop with `owner` when one is given.
    std::vector<eng::Connection> observe_all(std::function<void(std::string_view name)> fn,
                                             const eng::Object* owner = nullptr);
};

}  // namespace game
