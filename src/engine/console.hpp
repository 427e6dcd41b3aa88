#pragma once
// The one console sink. Lines read "Subsystem: message"; log goes to stdout, warn and error to
// stderr. A capture (tests, the in-game console) receives every line as well.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { INFO, WARN, ERROR, DEBUG };

struct LogLine {
    LogLevel level;
    std::string subsystem;
    std::string text;
    std::string formatted() const;  // "Subsystem: text", as printed
};

void log_info(std::string_view subsystem, std::string_view text);
void log_warn(std::string_view subsystem, std::string_view text);
void log_error(std::string_view subsystem, std::string_view text);
// Trace lines, printed only when debug output is on (debug builds, or set_debug_logging(true)).
void log_debug(std::string_view subsystem, std::string_view text);

void set_debug_logging(bool on);
bool debug_logging();
// Quiet mode keeps lines off stdout/stderr (captures still see them).
void set_console_quiet(bool quiet);
// Whether a line of this level would reach anyone (the terminal or a capture): callers that build
// costly lines for every call skip the building when nobody reads them.
bool console_takes(LogLevel level);

// Counts ERROR lines since start (the game's exit code reflects them).
std::size_t console_error_count();
// Counts WARN lines since start: a step can tell whether it reported anything.
std::size_t console_warning_count();

// Receives every line while alive. Captures nest; each sees all lines.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    std::size_t count(LogLevel level) const;
    void clear() { lines_.clear(); }
    std::string text() const;

private:
    friend void emit_line(LogLevel, std::string_view, std::string_view);
    std::vector<LogLine> lines_;
};

// Lower-level: write a line at the given level.
void emit_line(LogLevel level, std::string_view subsystem, std::string_view text);

}  // namespace eng
