#pragma once
// A headless tree with the game's input actions, a null renderer for measuring and drawing, and
// helpers that push pointer events and actions through Input the way the platform layer does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas.hpp"
#include "engine/gui.hpp"
#include "engine/input.hpp"
#include "engine/null_renderer.hpp"
#include "engine/scene_tree.hpp"

namespace ui_test {

inline eng::InputEvent key(eng::Key k, bool down, bool echo = false) {
    eng::InputEvent ev;
    ev.kind = eng::InputEventKind::KEY;
    ev.key = k;
    ev.pressed = down;
    ev.echo = echo;
    return ev;
}

inline eng::InputEvent mouse_button(eng::Vec2 at, bool down, eng::MouseButton b = eng::MouseButton::LEFT) {
    eng::InputEvent ev;
    ev.kind = eng::InputEventKind::MOUSE_BUTTON;
    ev.mouse_button = b;
    ev.position = at;
    ev.pressed = down;
    return ev;
}

inline eng::InputEvent mouse_motion(eng::Vec2 at) {
    eng::InputEvent ev;
    ev.kind = eng::InputEventKind::MOUSE_MOTION;
    ev.position = at;
    return ev;
}

// `notches` above 0 scroll towards the end.
inline eng::InputEvent wheel(eng::Vec2 at, float notches) {
    eng::InputEvent ev;
    ev.kind = eng::InputEventKind::MOUSE_WHEEL;
    ev.position = at;
    ev.wheel = {0, notches};
    return ev;
}

inline eng::InputEvent finger(eng::Vec2 at, bool down, std::int64_t id, bool drag = false) {
    eng::InputEvent ev;
    ev.kind = eng::InputEventKind::TOUCH;
    ev.position = at;
    ev.pressed = down || drag;
    ev.drag = drag;
    ev.device = id;
    return ev;
}

// Records what is drawn: pictures by path with their source and target rectangles, and fills, each
// with the clip in effect.
// Every picture is 32x16 unless `sizes` says otherwise.
struct RecordingRenderer final : eng::Renderer {
    struct Draw {
        std::string what;  // picture path, or "fill"
        eng::Rect2 src, dst;
        eng::Color color;
        std::optional<eng::Rect2> clip;  // in effect when it was drawn
        std::uint32_t colour_set = 0;     // likewise (Renderer::draw_palette_id)
    };
    std::vector<Draw> draws;
    std::vector<std::string> paths{""};
    std::vector<eng::Vec2i> sizes{{0, 0}};
    eng::Palette pal;

    eng::TextureId texture(std::string_view path) override {
        for (std::size_t i = 1; i < paths.size(); ++i)
            if (paths[i] == path) return static_cast<eng::TextureId>(i);
        paths.emplace_back(path);
        sizes.push_back({32, 16});
        return static_cast<eng::TextureId>(paths.size() - 1);
    }
    eng::TextureId texture_raw(std::string_view path) override { return texture(path); }
    void set_size(std::string_view path, eng::Vec2i s) { sizes[texture(path)] = s; }
    eng::Vec2i texture_size(eng::TextureId id) const override { return id < sizes.size() ? sizes[id] : eng::Vec2i{}; }
    float texel_alpha(eng::TextureId, int, int) const override { return 1; }
    void set_palette(const eng::Palette& p) override { pal = p; }
    const eng::Palette& palette() const override { return pal; }
    void draw_texture(eng::TextureId id, const eng::Rect2& src, const eng::Rect2& dst, eng::Color m, bool) override {
        draws.push_back({paths[id], src, dst, m, clip(), draw_palette_id()});
    }
    void fill_rect(const eng::Rect2& r, eng::Color c) override { draws.push_back({"fill", {}, r, c, clip(), draw_palette_id()}); }
    void draw_geometry(std::span<const eng::Vertex>, std::span<const int>, eng::TextureId) override {}
    void set_blend_mode(eng::BlendMode) override {}
    eng::TextureId create_target(int w, int h) override {
        paths.emplace_back("target");
        sizes.push_back({w, h});
        return static_cast<eng::TextureId>(paths.size() - 1);
    }
    void release_target(eng::TextureId) override {}
    void clear(eng::Color) override {}
    void apply_clip(const std::optional<eng::Rect2>&) override {}
    void bind_target(eng::TextureId) override {}
    // Text is measured like the null renderer and recorded as one draw per line.
    eng::FontHandle font(const eng::FontFace& face, int size) override { return metrics.font(face, size); }
    eng::Vec2i measure_text(eng::FontHandle f, std::string_view utf8) override { return metrics.measure_text(f, utf8); }
    int line_height(eng::FontHandle f) override { return metrics.line_height(f); }
    void draw_text(eng::FontHandle, std::string_view utf8, eng::Vec2 pos, eng::Color c, eng::Vec2) override {
        draws.push_back({"text:" + std::string(utf8), {}, {pos, {}}, c, clip(), draw_palette_id()});
    }
    std::uint64_t draw_calls() const override { return draws.size(); }
    eng::NullRenderer metrics;
};

struct UiTest : ::testing::Test {
    eng::NullRenderer renderer;
    eng::SceneTree tree;
    eng::Canvas canvas;

    UiTest() {
        tree.input().load_default_bindings();
        tree.gui().set_renderer(&renderer);
        tree.on_draw = [this] { canvas.draw(tree.root(), renderer); };
    }
    // Empties the tree while the test's fixture members, which listeners may write to, still live.
    void TearDown() override {
        tree.remove_scenes();
    }
    eng::Input& input() { return tree.input(); }
    eng::Gui& gui() { return tree.gui(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) tree.step(eng::PHYSICS_DT);
    }
    void push(eng::InputEvent ev) { input().push_event(std::move(ev)); }
    // Pressed in one frame, released in the next.
    void tap(const char* action) {
        input().action_press(action);
        step();
        input().action_release(action);
        step();
    }
    void click(eng::Vec2 at) {
        push(mouse_button(at, true));
        push(mouse_button(at, false));
        step();
    }
};

}  // namespace ui_test
