/*
 * Sends log lines to the terminal and to the live captures through one state object shared by the
 * whole program. The log helpers all end in emit_line(), which counts warnings and errors, asks
 * console_takes() whether there is a reader, then prints and hands out copies. Captures join the
 * state's list when constructed and leave it when destroyed, so the list holds no dead pointers.
 */
#include "engine/console.hpp"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {
struct ConsoleState {
    std::vector<ConsoleCapture*> captures;
    bool quiet = false;
#ifdef NDEBUG
    bool debug = false;
#else
    bool debug = true;
#endif
    std::size_t errors = 0;
    std::size_t warnings = 0;
};
// Built on first use, so logging also works from another file's static initialisers.
ConsoleState& state() {
    static ConsoleState s;
    return s;
}
}  // namespace

std::string LogLine::formatted() const {
    if (subsystem.empty()) return text;
    return subsystem + ": " + text;
}

void emit_line(LogLevel level, std::string_view subsystem, std::string_view text) {
    ConsoleState& s = state();
    // Counted before the early return, so quiet mode without captures still raises the totals.
    if (level == LogLevel::ERROR) ++s.errors;
    if (level == LogLevel::WARN) ++s.warnings;
    if (!console_takes(level)) return;  // nobody reads it
    LogLine line{level, std::string(subsystem), std::string(text)};
    if (!s.quiet) {
        std::string out = line.formatted();
        FILE* f = (level == LogLevel::WARN || level == LogLevel::ERROR) ? stderr : stdout;
        const char* tag = level == LogLevel::WARN ? "WARNING: " : level == LogLevel::ERROR ? "ERROR: " : "";
        std::fprintf(f, "%s%s\n", tag, out.c_str());
        // Flushed per line so that output is not left in the buffer if the program ends abruptly.
        std::fflush(f);
    }
    for (ConsoleCapture* c : s.captures) c->lines_.push_back(line);
}

void log_info(std::string_view sub, std::string_view text) { emit_line(LogLevel::INFO, sub, text); }
void log_warn(std::string_view sub, std::string_view text) { emit_line(LogLevel::WARN, sub, text); }
void log_error(std::string_view sub, std::string_view text) { emit_line(LogLevel::ERROR, sub, text); }
void log_debug(std::string_view sub, std::string_view text) { emit_line(LogLevel::DEBUG, sub, text); }

void set_debug_logging(bool on) { state().debug = on; }
bool debug_logging() { return state().debug; }
void set_console_quiet(bool quiet) { state().quiet = quiet; }
bool console_takes(LogLevel level) {
    const ConsoleState& s = state();
    // With debug output off, captures miss DEBUG lines as well, not just the terminal.
    if (level == LogLevel::DEBUG && !s.debug) return false;
    return !s.quiet || !s.captures.empty();
}
std::size_t console_error_count() { return state().errors; }
std::size_t console_warning_count() { return state().warnings; }

ConsoleCapture::ConsoleCapture() { state().captures.push_back(this); }
ConsoleCapture::~ConsoleCapture() { std::erase(state().captures, this); }

bool ConsoleCapture::contains(std::string_view fragment) const {
    // Searches the formatted text, so a fragment may span the join, as in "Audio: ready"; the
    // severity tag is not part of it.
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.formatted().find(fragment) != std::string::npos; });
}

std::size_t ConsoleCapture::count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

std::string ConsoleCapture::text() const {
    std::string out;
    for (const auto& l : lines_) {
        out += l.formatted();
        out += '\n';
    }
    return out;
}

}  // namespace eng
