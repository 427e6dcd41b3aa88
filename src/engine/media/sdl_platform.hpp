#pragma once
// The platform on SDL: the system browser through SDL_OpenURL, the device kind from SDL's platform
// name, and the game window's mode.
#include "engine/platform.hpp"

namespace eng {

class Window;

class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(Window& window) : window_(window) {}

    bool is_mobile() const override;
    WindowMode window_mode() const override;
    void set_window_mode(WindowMode mode) override;

protected:
    bool launch_url(const std::string& address) override;

private:
    Window& window_;
};

}  // namespace eng
