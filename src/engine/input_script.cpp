/*
 * Turns script text into a list of timed steps and plays that list into an Input as queued
 * presses, releases and events. Parsing goes line by line and stops at the first malformed line,
 * so a caller gets either a whole script or one located error. The player walks the steps with a
 * single forward index, which relies on the parser having rejected times that go back. Taps and
 * keys leave a pending release that the next feed() queues before any new step.
 */
#include "engine/input_script.hpp"

#include <charconv>
#include <cmath>

#include "engine/files.hpp"
#include "engine/input.hpp"
#include "engine/key_names.hpp"

namespace eng {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The next word of `rest` (skipping blanks before it); `rest` keeps what follows the word.
std::string_view next_word(std::string_view& rest) {
    // With only blanks left, both indexes reach the end and the word comes back empty, which
    // callers read as "nothing there". From "  tap jump" it returns "tap" and leaves " jump".
    std::size_t b = 0;
    while (b < rest.size() && is_blank(rest[b])) ++b;
    std::size_t e = b;
    while (e < rest.size() && !is_blank(rest[e])) ++e;
    const std::string_view word = rest.substr(b, e - b);
    rest.remove_prefix(e);
    return word;
}

std::string_view skip_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    return s;
}

std::optional<double> parse_seconds(std::string_view word) {
    double v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The whole word must be a number: "1.5s" stops before its end and fails. from_chars also
    // accepts "inf" and "nan", hence the finite check.
    if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

std::optional<ScriptVerb> parse_verb(std::string_view word) {
    struct Named {
        std::string_view name;
        ScriptVerb verb;
    };
    static constexpr Named VERBS[] = {{"press", ScriptVerb::PRESS}, {"release", ScriptVerb::RELEASE},
                                      {"tap", ScriptVerb::TAP},     {"text", ScriptVerb::TEXT},
                                      {"key", ScriptVerb::KEY}};
    for (const Named& v : VERBS)
        if (v.name == word) return v.verb;
    return std::nullopt;
}

constexpr std::string_view VERB_LIST = "press, release, tap, text or key";

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// One non-blank, non-comment line; the error message when it is malformed.
std::string parse_step(std::string_view line, ScriptStep& step) {
    std::string_view rest = line;
    const std::string_view time_word = next_word(rest);
    const auto seconds = parse_seconds(time_word);
    if (!seconds) return quoted(time_word) + " is not a time (seconds from 0, such as 1.5)";
    step.time = *seconds;
    const std::string_view verb_word = next_word(rest);
    if (verb_word.empty()) return std::string("nothing to do after the time (") + std::string(VERB_LIST) + ")";
    const auto verb = parse_verb(verb_word);
    if (!verb) return "unknown step " + quoted(verb_word) + " (" + std::string(VERB_LIST) + ")";
    step.verb = *verb;
    if (step.verb == ScriptVerb::TEXT) {
        // Only the blanks before the text go; inner and trailing ones are typed as written.
        step.argument = std::string(skip_blanks(rest));
        return step.argument.empty() ? "text needs the text to type" : "";
    }
    const std::string_view what = step.verb == ScriptVerb::KEY ? "a key name" : "an action name";
    const std::string_view arg = next_word(rest);
    if (arg.empty()) return std::string(verb_word) + " needs " + std::string(what);
    if (const std::string_view extra = next_word(rest); !extra.empty())
        return "unexpected " + quoted(extra) + " after " + std::string(what);
    // A copy, since `arg` only views the caller's text, which the finished script may outlive.
    step.argument = std::string(arg);
    if (step.verb == ScriptVerb::KEY) {
        const auto key = key_from_name(arg);
        if (!key) return "unknown key " + quoted(arg);
        step.key = *key;
    }
    return "";
}

std::string located(const std::string& source, int line, const std::string& message) {
    return source + ":" + std::to_string(line) + ": " + message;
}

// Frame times are sums of 1/60 s steps: allow their rounding.
constexpr double EPSILON = 1e-6;

InputEvent key_event(Key key, bool pressed) {
    InputEvent ev;
    ev.kind = InputEventKind::KEY;
    ev.key = key;
    ev.pressed = pressed;
    return ev;
}

}  // namespace

InputScriptResult parse_input_script(std::string_view text, std::string source) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some editors write
    std::vector<ScriptStep> steps;
    int line_no = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Without a final newline the last line takes all that is left; either way `text` shrinks,
        // so the loop ends.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // Counted before blank and comment lines are skipped, so errors give the line's place in
        // the source.
        ++line_no;
        // Lines ending in CR LF would otherwise keep the CR as part of a typed text or an action
        // name.
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::string_view content = skip_blanks(line);
        if (content.empty() || content.front() == '#') continue;
        ScriptStep step;
        step.line = line_no;
        if (std::string error = parse_step(content, step); !error.empty())
            return {std::nullopt, located(source, line_no, error)};
        // Equal times pass and keep their file order.
        if (!steps.empty() && step.time < steps.back().time) {
            return {std::nullopt, located(source, line_no,
                                          "time goes back (line " + std::to_string(steps.back().line) +
                                              " is later); lines go in time order")};
        }
        steps.push_back(std::move(step));
    }
    return {InputScript(std::move(source), std::move(steps)), ""};
}

InputScriptResult load_input_script(const std::string& path) {
    if (!file_exists(path)) return {std::nullopt, path + ": no such script file"};
    const auto text = read_file(path);
    if (!text) return {std::nullopt, path + ": cannot read the script file"};
    return parse_input_script(*text, path);
}

// Key names were already resolved by the parser, but action names can only be checked against a
// given Input.
std::string InputScript::check_actions(const Input& input) const {
    for (const ScriptStep& s : steps_) {
        const bool names_action =
            s.verb == ScriptVerb::PRESS || s.verb == ScriptVerb::RELEASE || s.verb == ScriptVerb::TAP;
        if (names_action && !input.has_action(s.argument))
            return located(source_, s.line, "unknown action " + quoted(s.argument));
    }
    return "";
}

InputScriptPlayer::InputScriptPlayer(InputScript script, Input& input, double start)
    : script_(std::move(script)), input_(input), start_(start), finished_at_(start) {}

bool InputScriptPlayer::played_out(double now, double linger) const {
    // The strict first comparison keeps this false in the frame of the last feed even with no
    // linger. Finished at 2.0 with a linger of 0.5, it turns true at 2.5.
    return finished() && now > finished_at_ + EPSILON && now + EPSILON >= finished_at_ + linger;
}

void InputScriptPlayer::feed(double now) {
    // Returning here keeps `finished_at_` at the feed that completed the script; later feeds would
    // otherwise push it on and the linger would never pass.
    if (finished()) return;
    // Releases go in before new steps: when the same action is tapped again in this feed, its new
    // press would be ignored while the old one still held it.
    for (const ScriptStep* s : pending_) {
        if (s->verb == ScriptVerb::KEY) input_.push_event(key_event(s->key, false));
        else input_.action_release(s->argument);
    }
    // Cleared before the loop below, because play() adds this feed's taps and keys to the same
    // list.
    pending_.clear();
    const auto& steps = script_.steps();
    while (next_ < steps.size() && start_ + steps[next_].time <= now + EPSILON) play(steps[next_++]);
    // A script ending in a tap gets here one feed later, once the release is queued.
    if (finished()) finished_at_ = now;
}

void InputScriptPlayer::play(const ScriptStep& step) {
    switch (step.verb) {
        case ScriptVerb::PRESS: input_.action_press(step.argument); break;
        case ScriptVerb::RELEASE: input_.action_release(step.argument); break;
        case ScriptVerb::TAP:
            input_.action_press(step.argument);
            // The pointer stays valid because the player never changes its script's steps after
            // construction.
            pending_.push_back(&step);
            break;
        case ScriptVerb::TEXT: {
            InputEvent ev;
            ev.kind = InputEventKind::TEXT;
            ev.pressed = true;
            ev.text = step.argument;
            // Text has no held state, so nothing is left pending for it.
            input_.push_event(std::move(ev));
            break;
        }
        case ScriptVerb::KEY:
            input_.push_event(key_event(step.key, true));
            pending_.push_back(&step);
            break;
    }
}

}  // namespace eng
