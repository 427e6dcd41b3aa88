#pragma once
// A text that never changes in place and whose copies share one buffer. For authored texts copied
// into every object made from a record (an item's name, flavour key, picture and path): a battle
// tester makes tens of thousands of items a second, and a std::string copy is an allocation each.
// Reads as a const std::string& or a std::string_view; assigning a new text replaces the buffer.
#include <fmt/format.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace eng {

class SharedText {
public:
    // Implicit both ways, so it stands where a std::string field stood.
    SharedText() = default;
    SharedText(std::string text)
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedText(std::string_view text) : SharedText(std::string(text)) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    const std::string& str() const { return text_ ? *text_ : empty_text(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }

    bool empty() const { return str().empty(); }
    std::size_t size() const { return str().size(); }
    const char* c_str() const { return str().c_str(); }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.text_ == b.text_ || a.str() == b.str();
    }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& t) { return out << t.str(); }

private:
    static const std::string& empty_text() {
        static const std::string empty;
        return empty;
    }
    std::shared_ptr<const std::string> text_;
};

}  // namespace eng

template <>
struct fmt::formatter<eng::SharedText> : fmt::formatter<std::string_view> {
    auto format(const eng::SharedText& text, format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(text.str(), ctx);
    }
};
