#pragma once
// Names the event bus and the shared records refer to before their owners define them.
// Each type is defined by its own header in src/core; include that header to use one.
#include <nlohmann/json_fwd.hpp>

namespace game {

// Dictionaries (stat snapshots, reward maps, effect data) keep their insertion order.
using Dict = nlohmann::ordered_json;

class Character;
class CharacterStats;
class Item;
class ItemInfo;
class Ability;
class Condition;
struct Attack;
struct AttackResult;
struct Buff;
struct BattleBuff;
struct QueuedEffect;
struct ProcResult;

class SignalBus;
class GameState;

// Defined by the run holder with the values VILLAGE, DUNGEON, DEATH, TITLE (in that order).
enum class Screen : int;
// Defined by the torchlight service with the values NONE, LOW, NORMAL, HIGH (in that order).
enum class TorchlightTier : int;

}  // namespace game
