// floorgen: batch generation and inspection of seeded floors (see floorgen_cli.hpp).
#include <iostream>

#include "floorgen/floorgen_cli.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return floorgen::run(args, std::cout, std::cerr);
}
