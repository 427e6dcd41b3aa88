#pragma once
// Save files no game wrote, one row each, shared by the loader's tests and the save checker's: what
// the row puts where the save file goes, what the game's load makes of it, and savetool's answer.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/game_progress.hpp"

namespace testing_support {

struct SaveInput {
    const char* name;
    // Puts the input at `file`; `good` is a save file a game wrote (tab-indented JSON).
    std::function<void(const std::filesystem::path& file, const game::Json& good)> make;
    game::LoadOutcome outcome;
    bool backed_up;  // the loader keeps the file as save_game.json.bak
    int exit_code;   // savetool check: 0 a good save, 1 damaged or refused
};

// A save file written by a game with a hero carrying two items, after a new game.
game::Json written_save();

std::vector<SaveInput> save_inputs();

// The whole text of a file (empty when it cannot be read).
std::string file_text(const std::filesystem::path& file);
void write_text(const std::filesystem::path& file, const std::string& text);

}  // namespace testing_support
