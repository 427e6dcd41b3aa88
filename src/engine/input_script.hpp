#pragma once
// Scripted play, for tests and bug reports: timed input lines played on the frame loop. One step a
// line:
//   SECONDS press ACTION | release ACTION | tap ACTION
//   SECONDS text STRING     STRING (the rest of the line, as written) typed into the focused field
//   SECONDS key NAME        a key pressed and released by key code (names in key_names.hpp)
// SECONDS is game time from the start of play, in decimals ("0.5"); lines go in time order and
// lines with the same time play in file order. Blank lines and lines whose first character other
// than spaces is '#' are skipped (there are no comments after a step, so text may hold a '#'). A
// malformed line is an error that names the source and the line number. No SDL here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input_event.hpp"

namespace eng {

class Input;

enum class ScriptVerb { PRESS, RELEASE, TAP, TEXT, KEY };

struct ScriptStep {
    double time = 0;
    ScriptVerb verb = ScriptVerb::PRESS;
    std::string argument;    // the action (press, release, tap), the text, or the key's name
    Key key = Key::UNKNOWN;  // key
    int line = 0;            // in the source, from 1
};

class InputScript {
public:
    InputScript(std::string source, std::vector<ScriptStep> steps)
        : source_(std::move(source)), steps_(std::move(steps)) {}

    const std::string& source() const { return source_; }
    const std::vector<ScriptStep>& steps() const { return steps_; }
    // The time of the last step; 0 for a script with none.
    double end_time() const { return steps_.empty() ? 0 : steps_.back().time; }
    // "SOURCE:LINE: unknown action ..." for the first step naming an action `input` does not
    // have; empty when every action is known.
    std::string check_actions(const Input& input) const;

private:
    std::string source_;
    std::vector<ScriptStep> steps_;
};

struct InputScriptResult {
    std::optional<InputScript> script;
    std::string error;  // "SOURCE:LINE: what is wrong"; empty on success
    bool ok() const { return script.has_value(); }
};

// Reads a script from text; `source` names it in errors (a file name).
InputScriptResult parse_input_script(std::string_view text, std::string source);
// Reads a script file; a file that cannot be read is an error too.
InputScriptResult load_input_script(const std::string& path);

// Plays a script into an Input. Call feed() before each frame with the tree's time: it queues
// every step due by then for that frame's input phase. A tap or a key is pressed in one frame and
// released in the next, so game code polling the frame in between sees it held.
class InputScriptPlayer {
public:
    // Step times count from `start`, the tree's time when play begins.
    InputScriptPlayer(InputScript script, Input& input, double start = 0);
    InputScriptPlayer(const InputScriptPlayer&) = delete;  // holds pointers into its own script
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    void feed(double now);
    // Every step and every release has been queued.
    bool finished() const { return next_ >= script_.steps().size() && pending_.empty(); }
    // True once finished() and at least one frame has run since the last step was queued (so it
    // was handled), and `linger` more seconds have passed: where a scripted run ends.
    bool played_out(double now, double linger = 0) const;

private:
    void play(const ScriptStep& step);

    InputScript script_;
    Input& input_;
    double start_;
    std::size_t next_ = 0;
    std::vector<const ScriptStep*> pending_;  // taps and keys to release at the next feed
    double finished_at_ = 0;
};

}  // namespace eng
