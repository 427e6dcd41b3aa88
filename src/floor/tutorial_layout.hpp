#pragma once
// The first floor of the game, laid by hand: nine tutorial rooms at fixed cells of a 5 x 5 grid.
// Column 2 is a straight passage from the bottom row to the top; (3, 1)-(3, 2) and (1, 2)-(1, 3)
// are pairs joined only to each other, reached through the tutorial's own warps.
#include <array>
#include <string_view>

namespace game {

struct TutorialRoom {
    int x;
    int y;
    std::string_view path;
};

inline constexpr int TUTORIAL_FLOOR_SIZE = 5;
// Seeds the hallway step's generator, which draws nothing; kept so the step runs as on any floor.
inline constexpr unsigned TUTORIAL_SEED = 12345;

// In placement order.
inline constexpr std::array<TutorialRoom, 9> TUTORIAL_ROOMS{{
    {2, 4, "Dungeons/MapChunks/TutorialChunks/chunk1n_0"},
    {2, 3, "Dungeons/MapChunks/TutorialChunks/chunk2ns_0"},
    {2, 2, "Dungeons/MapChunks/TutorialChunks/chunk2ns_1"},
    {2, 1, "Dungeons/MapChunks/TutorialChunks/chunk2ns_2"},
    {2, 0, "Dungeons/MapChunks/TutorialChunks/chunk1s_0"},
    {3, 1, "Dungeons/MapChunks/TutorialChunks/chunk1s_1"},
    {3, 2, "Dungeons/MapChunks/TutorialChunks/chunk1n_1"},
    {1, 2, "Dungeons/MapChunks/TutorialChunks/chunk1s_2"},
    {1, 3, "Dungeons/MapChunks/TutorialChunks/chunk1n_2"},
}};

}  // namespace game
