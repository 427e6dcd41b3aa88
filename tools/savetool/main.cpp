// savetool: checks a save file with the game's own loader (see save_check.hpp).
#include <iostream>

#include "savetool/save_check.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return savetool::run(args, std::cout, std::cerr);
}
