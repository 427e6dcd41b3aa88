#pragma once
// A subtree drawn into its own texture, which other items then draw (the floor's three views
// are composited this way).
#include "engine/canvas.hpp"

namespace eng {

class Viewport : public Node, public OffscreenRoot {
public:
    explicit Viewport(std::string name = "Viewport", Vec2i size = {Renderer::CANVAS_W, Renderer::CANVAS_H});
    ~Viewport() override;
    const char* type_name() const override { return "Viewport"; }

    Vec2i size() const { return size_; }
    void set_size(Vec2i s);
    // The camera whose view this viewport shows (else none: the subtree's own coordinates). A
    // camera inside it takes the place with Camera2D::make_current.
    void set_camera(Camera2D* c) { camera_.set(c); }
    Camera2D* camera() const { return camera_.get(); }
    CameraSlot& camera_slot() { return camera_; }
    // The colours everything in the view is drawn with ("low", "mid", "high", "enabled" of the
    // material; its effects belong to the item that shows the view). Give that item the same
    // material, so a change of theme reaches both.
    void set_material(std::shared_ptr<Material> m);
    const std::shared_ptr<Material>& material() const { return material_; }
    void set_clear_colour(Color c) { clear_ = c; }
    // Skip re-rendering while hidden or frozen.
    void set_update(bool on) { update_ = on; }

    // Draws the subtree into the viewport's texture (made on first use).
    void render(Renderer& r);
    TextureId texture() const { return target_; }
    Renderer* texture_owner() const { return owner_; }

    // Renders every viewport in the tree, deepest first (so a viewport can show another).
    static void render_all(SceneTree& tree, Renderer& r);

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    Vec2i size_;
    CameraSlot camera_;
    std::shared_ptr<Material> material_;
    Color clear_{0, 0, 0, 0};
    bool update_ = true;
    Renderer* owner_ = nullptr;
    TextureId target_ = NO_TEXTURE;
    Canvas canvas_;
};

// Draws a viewport's texture at its position.
class ViewportSprite : public Node2D {
public:
    using Node2D::Node2D;
    const char* type_name() const override { return "ViewportSprite"; }
    void set_viewport(Viewport* v) {
        viewport_ = v;
        viewport_life_ = v ? v->life_token() : std::weak_ptr<void>{};
    }
    void set_blend_mode(BlendMode m) { blend_ = m; }
    void draw(Renderer& r, const Transform2& xf, Color m) override;

private:
    Viewport* viewport_ = nullptr;
    std::weak_ptr<void> viewport_life_;  // the viewport may go first
    BlendMode blend_ = BlendMode::BLEND;
};

}  // namespace eng
