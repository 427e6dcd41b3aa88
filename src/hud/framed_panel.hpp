#pragma once
// A panel that draws a nine-sliced frame picture behind one content control, which it lays out
// inside the frame's margins. Any other child is left where it put itself (a fly-out beside it).
#include "engine/containers.hpp"
#include "engine/style_box.hpp"

namespace game {

class FramedPanel : public eng::Container {
public:
    FramedPanel(std::string name, const char* picture, float margin);
    const char* type_name() const override { return "FramedPanel"; }

    // The control laid out inside the frame; null until given. The panel takes ownership.
    template <class T, class... A>
    T* set_content(A&&... args) {
        T* c = add<T>(std::forward<A>(args)...);
        content_ = c;
        queue_layout();
        update_minimum_size();
        return c;
    }
    eng::Control* content() const { return content_; }
    void set_frame_picture(const char* picture);
    const std::string& frame_picture() const { return style_.texture; }

    eng::Vec2 minimum_size() const override;
    void draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) override;

protected:
    void place_children() override;

private:
    eng::StyleBox style_;
    float margin_;
    eng::Control* content_ = nullptr;
};

}  // namespace game
