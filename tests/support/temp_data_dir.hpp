#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/files.hpp"

namespace testing_support {

// A scratch data folder, removed with the fixture; the data folder goes back to the default.
struct TempDataDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("ember_game_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    TempDataDir() { std::filesystem::create_directories(path); }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        eng::set_data_dir("");
    }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

}  // namespace testing_support
