/*
 * Small value types for points, rectangles and colours, whose arithmetic returns new values and is
 * mostly usable at compile time. Rectangles are a corner and a size, and their tests expect sizes
 * that are not negative; abs() brings a mirrored one into that form first.
 */
#pragma once
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Multiplies side by side, as for scaling by a different factor on each axis; it is not a dot
    // product.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec2i {
    int x = 0, y = 0;
    constexpr bool operator==(const Vec2i&) const = default;
    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
};

struct Rect2 {
    Vec2 position;
    Vec2 size;
    // The left and top edges belong to the rectangle, the right and bottom ones do not. With x 0
    // and width 10, 0 is inside and 10 is outside, so neighbours sharing an edge do not both claim
    // a point.
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    // Strict comparisons: rectangles that merely touch along an edge do not intersect.
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    constexpr Vec2 end() const { return position + size; }
    // The overlap of two rectangles; a rectangle of no size when they do not meet.
    constexpr Rect2 intersection(const Rect2& o) const {
        const float l = position.x > o.position.x ? position.x : o.position.x;
        const float t = position.y > o.position.y ? position.y : o.position.y;
        const float r = end().x < o.end().x ? end().x : o.end().x;
        const float b = end().y < o.end().y ? end().y : o.end().y;
        // Spans 0 to 10 and 6 to 20 give l = 6, r = 10, width 4. For 0 to 10 and 12 to 20, r is
        // less than l, so the width becomes 0.
        return {{l, t}, {r > l ? r - l : 0, b > t ? b - t : 0}};
    }
    constexpr bool is_empty() const { return size.x <= 0 || size.y <= 0; }
    // The same rectangle with a size of no negative side (a mirrored transform gives those).
    constexpr Rect2 abs() const {
        Rect2 r = *this;
        // Moves the corner and flips the sign, covering the same area: x 10 with width -4 becomes
        // x 6 with width 4.
        if (r.size.x < 0) r = {{r.position.x + r.size.x, r.position.y}, {-r.size.x, r.size.y}};
        if (r.size.y < 0) r = {{r.position.x, r.position.y + r.size.y}, {r.size.x, -r.size.y}};
        return r;
    }
    constexpr bool operator==(const Rect2&) const = default;
};

struct Color {
    // The default is opaque white, which changes nothing when used as a multiplier.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace eng
