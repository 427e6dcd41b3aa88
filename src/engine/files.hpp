#pragma once
// The per-user data folder and whole-file text IO. Nothing here throws: failures come back as a
// FileResult (or an empty optional) and are reported on the console as "Files: ..." lines, so a
// game that cannot save goes on without saving.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct FileResult {
    bool ok = false;
    std::string error;  // why it failed; empty on success
    explicit operator bool() const { return ok; }
};

// $XDG_DATA_HOME/emberdeep when that is an absolute path, else ~/.local/share/emberdeep.
std::string default_data_dir();
// Uses `path` as the data folder from now on; an empty path goes back to the default.
void set_data_dir(std::string path);
// The data folder. The first call for a folder creates it when missing; one that cannot be
// created is reported, and writes into it then fail.
std::string data_dir();
// Creates the data folder when missing; reports and returns the failure.
FileResult ensure_data_dir();
// A file in the data folder.
std::string data_path(std::string_view name);

// True for an existing regular file.
bool file_exists(const std::string& path);
// The whole file; empty when it is missing (silently) or cannot be read (reported).
std::optional<std::string> read_file(const std::string& path);

// What read_text_file found at a path.
enum class ReadStatus { OK, MISSING, NOT_A_FILE, TOO_LARGE, FAILED };
struct TextFile {
    ReadStatus status = ReadStatus::MISSING;
    std::string text;         // the whole file, when OK
    std::string error;        // why not, for every other status
    std::uint64_t bytes = 0;  // the size found (for TOO_LARGE, at least this much)
};
// Reads a regular file of at most `max_bytes` bytes; a larger one is not read into memory. Nothing is
// reported: the caller says what a failure means to it.
TextFile read_text_file(const std::string& path, std::size_t max_bytes = std::numeric_limits<std::size_t>::max());
// Whether write_file_atomic also waits for the folder's new entry to reach the disk. The content is
// flushed either way, so after a crash the file is the old one or the new one, whole; LATER leaves
// making the new name last to the caller (sync_folder), who can do it at a calmer moment.
enum class FolderSync { NOW, LATER };
// Replaces the file's content as one step: the text goes to a temporary file in the same folder,
// which is flushed to disk and renamed over the old one. The folder is created when missing. On
// any failure the old file is untouched and the temporary file is gone.
FileResult write_file_atomic(const std::string& path, std::string_view text, FolderSync folder = FolderSync::NOW);
// Flushes a folder's entries (a rename into it) to disk.
FileResult sync_folder(const std::string& dir);
// Copies a regular file as write_file_atomic writes one (temporary file, flush, rename), a block at
// a time, so a file of any size is copied without being held in memory.
FileResult copy_file_atomic(const std::string& from, const std::string& to);
// Deletes a file. A missing file is a failure ("no such file") but is not reported.
FileResult remove_file(const std::string& path);

// Test seam: the steps of write_file_atomic. The hook gets the step just finished and the
// temporary file's path; returning false makes the write fail there.
enum class WriteStage { OPENED, WRITTEN, SYNCED };
using WriteStageHook = std::function<bool(WriteStage stage, const std::string& temp_path)>;
void set_write_stage_hook(WriteStageHook hook);

}  // namespace eng
