#pragma once
// A fault found in an asset source, pointing at the file and line the author has to fix.
#include <optional>
#include <string>
#include <utility>

namespace assetmaker {

struct SourceError {
    std::string file;
    int line = 0;  // 1-based; 0 when the fault is not on one line (an unreadable file)
    std::string message;

    // "file:line: message", the form editors and terminals turn into a jump.
    std::string text() const;
};

// A parse result: either a value or the first fault found.
template <class T>
struct Parsed {
    std::optional<T> value;
    SourceError error;

    explicit operator bool() const { return value.has_value(); }

    static Parsed fail(std::string file, int line, std::string message) {
        Parsed p;
        p.error = SourceError{std::move(file), line, std::move(message)};
        return p;
    }
};

}  // namespace assetmaker
