#pragma once
// savetool check FILE: loads a save file the way the game does (a Game of its own, its progress
// record's loader, then the hero that Continue makes), in a scratch data folder that is removed
// afterwards, so nothing is ever written next to FILE. Prints what the load restored, or why it
// refused the file, with the loader's own console lines.
#include <ostream>
#include <string>
#include <vector>

namespace savetool {

// Exit codes: a good save (read whole, nothing refused), a file the loader refused or had to mend,
// and a command line that asks for nothing it can do.
inline constexpr int GOOD_SAVE = 0;
inline constexpr int BAD_SAVE = 1;
inline constexpr int USAGE = 2;

int check_save(const std::string& file, std::ostream& out, std::ostream& err);

// The command line, without the program name.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace savetool
