#pragma once
// A throw-away resource folder for tests that need records of their own, removed on destruction.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace game::test {

class TempRes {
public:
    TempRes() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ember_res_XXXXXX").string();
        base_ = mkdtemp(pattern.data());
        root_ = base_ / "res";
        std::filesystem::create_directories(root_);
    }
    ~TempRes() {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    TempRes(const TempRes&) = delete;
    TempRes& operator=(const TempRes&) = delete;

    // The res/ folder; its parent holds files that must stay out of reach.
    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& outside() const { return base_; }

    // Writes res/<relative> (or, with outside=true, a file next to res/).
    std::filesystem::path write(std::string_view relative, std::string_view text, bool outside = false) const {
        std::filesystem::path file = (outside ? base_ : root_) / std::filesystem::path(std::string(relative));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }

private:
    std::filesystem::path base_;
    std::filesystem::path root_;
};

}  // namespace game::test
