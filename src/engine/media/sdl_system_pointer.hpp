#pragma once
// The system pointer on SDL: shown and hidden with SDL_ShowCursor (video must be initialised,
// as it is once a Window is open).
#include "engine/system_pointer.hpp"

namespace eng {

class SdlSystemPointer final : public SystemPointer {
public:
    void set_visible(bool visible) override;
    bool is_visible() const override;
};

}  // namespace eng
