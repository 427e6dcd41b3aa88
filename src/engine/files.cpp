#include "engine/files.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/console.hpp"

namespace eng {

namespace fs = std::filesystem;

namespace {

struct FilesState {
    std::string override_dir;
    std::string ensured_dir;  // the folder data_dir() has already made sure of
    WriteStageHook hook;
};

FilesState& state() {
    static FilesState s;
    return s;
}

std::string errno_text(int e) {
    return std::system_category().message(e);
}

FileResult failure(std::string why) {
    return FileResult{false, std::move(why)};
}

std::string home_dir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

FileResult make_folder(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return {true, {}};
    fs::create_directories(dir, ec);
    if (ec) return failure("cannot create folder '" + dir.string() + "': " + ec.message());
    // create_directories reports no error for an existing non-folder on some library versions.
    if (!fs::is_directory(dir, ec)) return failure("cannot create folder '" + dir.string() + "': not a folder");
    return {true, {}};
}

bool stage_passes(WriteStage stage, const std::string& temp) {
    const WriteStageHook& hook = state().hook;
    return !hook || hook(stage, temp);
}

const char* stage_name(WriteStage s) {
    switch (s) {
        case WriteStage::OPENED:
            return "open";
        case WriteStage::WRITTEN:
            return "write";
        case WriteStage::SYNCED:
            return "sync";
    }
    return "?";
}

}  // namespace

std::string default_data_dir() {
    fs::path base;
    // Relative values are to be ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (std::string home = home_dir(); !home.empty()) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return (base / "emberdeep").string();
}

void set_data_dir(std::string path) {
    state().override_dir = std::move(path);
    state().ensured_dir.clear();
}

FileResult ensure_data_dir() {
    const std::string dir = state().override_dir.empty() ? default_data_dir() : state().override_dir;
    FileResult r = make_folder(dir);
    if (!r) log_error("Files", "data folder unusable, progress will not be saved: " + r.error);
    return r;
}

std::string data_dir() {
    FilesState& s = state();
    std::string dir = s.override_dir.empty() ? default_data_dir() : s.override_dir;
    if (s.ensured_dir != dir) {
        s.ensured_dir = dir;  // reported once per folder, not at every file access
        ensure_data_dir();
    }
    return dir;
}

std::string data_path(std::string_view name) {
    return (fs::path(data_dir()) / fs::path(name)).string();
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> read_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e != ENOENT) log_error("Files", "cannot read '" + path + "': " + errno_text(e));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        log_error("Files", "cannot read '" + path + "': not a regular file");
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            log_error("Files", "cannot read '" + path + "': " + errno_text(e));
            return std::nullopt;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

FileResult write_file_atomic(const std::string& path, std::string_view text) {
    auto fail = [&](const std::string& why) {
        log_error("Files", "cannot write '" + path + "': " + why);
        return failure(why);
    };
    const fs::path target(path);
    if (!target.has_filename()) return fail("no file name");
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    if (FileResult r = make_folder(dir); !r) return fail(r.error);

    // Same folder, so the rename never crosses file systems; pid and counter keep writers apart.
    static std::atomic<unsigned> counter{0};
    const std::string temp = (dir / ("." + target.filename().string() + ".tmp." + std::to_string(::getpid()) + "." +
                                     std::to_string(counter++)))
                                 .string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno_text(errno));

    auto abandon = [&](const std::string& why) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return fail(why);
    };
    auto injected = [](WriteStage s) { return std::string("failure injected after ") + stage_name(s); };

    if (!stage_passes(WriteStage::OPENED, temp)) return abandon(injected(WriteStage::OPENED));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errno_text(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    if (!stage_passes(WriteStage::WRITTEN, temp)) return abandon(injected(WriteStage::WRITTEN));
    if (::fsync(fd) != 0) return abandon(errno_text(errno));
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon(errno_text(errno));
    if (!stage_passes(WriteStage::SYNCED, temp)) return abandon(injected(WriteStage::SYNCED));
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(errno_text(errno));

    // Make the rename itself last through a crash; the new content is in place either way.
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {true, {}};
}

FileResult remove_file(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return {true, {}};
    const int e = errno;
    if (e == ENOENT) return failure("no such file");
    const std::string why = errno_text(e);
    log_error("Files", "cannot remove '" + path + "': " + why);
    return failure(why);
}

void set_write_stage_hook(WriteStageHook hook) {
    state().hook = std::move(hook);
}

}  // namespace eng
