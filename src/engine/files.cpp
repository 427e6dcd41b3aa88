/*
 * Locates the per-user data folder and reads, replaces, copies and deletes whole files through
 * POSIX descriptors. Writing and copying both go through replace_file, which fills a hidden
 * temporary file beside the target, flushes it and renames it into place. Reading goes through
 * read_text_file, which logs nothing; read_file adds the logging. The chosen folder and the stage
 * hook live in one shared state object with no lock, so both are to be set while no other thread
 * uses these functions.
 */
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

#include <fmt/format.h>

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

// An unset or empty HOME falls back to the password database; the result is empty when neither
// gives a folder. getpwuid returns storage that later calls may overwrite, so the text is copied
// out at once.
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
    // With HOME=/home/u and no XDG_DATA_HOME this gives /home/u/.local/share/emberdeep; with no
    // home at all, ./emberdeep under the working directory.
    return (base / "emberdeep").string();
}

void set_data_dir(std::string path) {
    state().override_dir = std::move(path);
    // Forgetting the checked folder makes the next data_dir() call check and report again, even if
    // the path is the same as before.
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
    // A folder that failed counts as done too: it is not tried again here until the path changes
    // or set_data_dir clears the record. replace_file still tries to make the parent folder at
    // each write.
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

TextFile read_text_file(const std::string& path, std::size_t max_bytes) {
    TextFile out;
    // `out` is captured by reference, so std::move is needed to hand it over without a copy. The
    // text is dropped but `bytes` stays, which lets the caller tell how large a refused file was.
    auto give_up = [&](ReadStatus status, std::string why) {
        out.status = status;
        out.error = std::move(why);
        out.text.clear();
        return std::move(out);
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        return give_up(e == ENOENT ? ReadStatus::MISSING : ReadStatus::FAILED, errno_text(e));
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the check and the reads concern the same file. A
    // folder can be opened for reading without error and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return give_up(ReadStatus::NOT_A_FILE, "not a regular file");
    }
    out.bytes = static_cast<std::uint64_t>(st.st_size);
    if (out.bytes > max_bytes) {
        ::close(fd);
        return give_up(ReadStatus::TOO_LARGE, fmt::format("{} bytes, more than the {} accepted", out.bytes, max_bytes));
    }
    out.text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return give_up(ReadStatus::FAILED, errno_text(e));
        }
        out.text.append(buf, static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (out.text.size() > max_bytes) {
            ::close(fd);
            // Counts what had been read, at most one buffer past the limit: with a limit of 20000,
            // two full reads of 16384 give 32768.
            out.bytes = out.text.size();
            return give_up(ReadStatus::TOO_LARGE, fmt::format("more than the {} bytes accepted", max_bytes));
        }
    }
    ::close(fd);
    out.bytes = out.text.size();
    out.status = ReadStatus::OK;
    return out;
}

std::optional<std::string> read_file(const std::string& path) {
    TextFile file = read_text_file(path);
    if (file.status == ReadStatus::OK) return std::move(file.text);
    if (file.status != ReadStatus::MISSING) log_error("Files", "cannot read '" + path + "': " + file.error);
    return std::nullopt;
}

namespace {

// The steps every replacement of a file shares: `fill` puts the content into the open temporary file
// (returning why it could not, or ""), which is then flushed to disk and renamed over `path`.
FileResult replace_file(const std::string& path, FolderSync folder, const std::function<std::string(int fd)>& fill) {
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
    // For 'saves/a.txt' in process 812 the first name is 'saves/.a.txt.tmp.812.0'.
    const std::string temp = (dir / ("." + target.filename().string() + ".tmp." + std::to_string(::getpid()) + "." +
                                     std::to_string(counter++)))
                                 .string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Uses fail, not abandon: with O_EXCL a name already taken makes the open fail, and that file
    // is not ours to unlink.
    if (fd < 0) return fail(errno_text(errno));

    // Cleans up after a failure once the temporary file exists. Callers pass the errno text as an
    // argument, so it is built before close and unlink can change errno.
    auto abandon = [&](const std::string& why) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return fail(why);
    };
    auto injected = [](WriteStage s) { return std::string("failure injected after ") + stage_name(s); };

    if (!stage_passes(WriteStage::OPENED, temp)) return abandon(injected(WriteStage::OPENED));
    if (std::string why = fill(fd); !why.empty()) return abandon(why);
    if (!stage_passes(WriteStage::WRITTEN, temp)) return abandon(injected(WriteStage::WRITTEN));
    // The flush has to come before the rename; otherwise a crash could leave the new name on
    // content that never reached the disk.
    if (::fsync(fd) != 0) return abandon(errno_text(errno));
    const int closed = ::close(fd);
    // Marks the descriptor as gone even if close failed, so abandon cannot close a number that
    // another thread may have been given since.
    fd = -1;
    if (closed != 0) return abandon(errno_text(errno));
    if (!stage_passes(WriteStage::SYNCED, temp)) return abandon(injected(WriteStage::SYNCED));
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(errno_text(errno));

    // Make the rename itself last through a crash; the new content is in place either way.
    if (folder == FolderSync::NOW) sync_folder(dir.string());
    return {true, {}};
}

// Writes all of `bytes` to `fd`; "" or why not.
std::string write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part: of 10 bytes with 4 taken, the next call offers the remaining
        // 6. Empty input skips the loop and leaves an empty file.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno_text(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace

FileResult write_file_atomic(const std::string& path, std::string_view text, FolderSync folder) {
    return replace_file(path, folder, [&](int fd) { return write_all(fd, text); });
}

// Logs nothing. replace_file ignores the result, so a write counts as done even when this flush
// fails; a caller that chose FolderSync::LATER has to look at the result itself.
FileResult sync_folder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failure(errno_text(errno));
    const bool synced = ::fsync(fd) == 0;
    const int e = errno;
    ::close(fd);
    return synced ? FileResult{true, {}} : failure(errno_text(e));
}

FileResult copy_file_atomic(const std::string& from, const std::string& to) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        const std::string why = errno_text(errno);
        log_error("Files", "cannot copy '" + from + "': " + why);
        return failure(why);
    }
    struct stat st {};
    if (::fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(source);
        log_error("Files", "cannot copy '" + from + "': not a regular file");
        return failure("not a regular file");
    }
    // The source stays open until replace_file returns, so `from` and `to` may be the same file:
    // reads go on from the old one while the temporary file fills. Failures in here are logged by
    // replace_file under `to`, so a read error names `from` in its text.
    FileResult copied = replace_file(to, FolderSync::NOW, [&](int fd) -> std::string {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(source, buf, sizeof buf);
            if (n == 0) return {};
            if (n < 0) {
                if (errno == EINTR) continue;
                return "reading '" + from + "': " + errno_text(errno);
            }
            if (std::string why = write_all(fd, std::string_view(buf, static_cast<std::size_t>(n))); !why.empty())
                return why;
        }
    });
    ::close(source);
    return copied;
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
