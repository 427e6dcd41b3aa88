#pragma once
// What the game asks of the machine it runs on beyond drawing and input: the web browser, the kind
// of device, the build, the window mode. The SDL form is SdlPlatform (engine/media); headless runs
// and tests use NullPlatform. Screens take a Platform& in their constructors.
//
// Quitting is not here: SceneTree::quit(code) is the one way to end the program (closing the
// window goes through it too).
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class WindowMode { WINDOWED, FULLSCREEN };

class Platform {
public:
    virtual ~Platform() = default;

    // Opens a web address in the system's browser. Addresses come from settings, so only http and
    // https addresses with a host are opened; anything else is refused with a console line.
    // Returns true when the address was handed to the browser.
    bool open_url(std::string_view address);
    // A phone or tablet (touch controls instead of the window-mode switch).
    virtual bool is_mobile() const = 0;
    // Built without NDEBUG (the developer build).
    static bool is_debug_build();

    // Windowed or full screen. The mode lives in memory only: nothing remembers it between runs.
    virtual WindowMode window_mode() const = 0;
    virtual void set_window_mode(WindowMode mode) = 0;

protected:
    // Hands a checked address to the browser.
    virtual bool launch_url(const std::string& address) = 0;
};

// An http:// or https:// address with a host and no spaces or control characters.
bool is_web_address(std::string_view address);

// No window and no browser: addresses are logged and kept, the window mode is only remembered.
class NullPlatform final : public Platform {
public:
    explicit NullPlatform(bool mobile = false) : mobile_(mobile) {}

    bool is_mobile() const override { return mobile_; }
    WindowMode window_mode() const override { return mode_; }
    void set_window_mode(WindowMode mode) override { mode_ = mode; }

    // The addresses open_url accepted, in order.
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    bool launch_url(const std::string& address) override;

private:
    bool mobile_;
    WindowMode mode_ = WindowMode::WINDOWED;
    std::vector<std::string> opened_;
};

}  // namespace eng
