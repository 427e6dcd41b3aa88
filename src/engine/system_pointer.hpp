#pragma once
// The mouse pointer the platform draws over the window. The game hides it where it draws a
// pointer of its own or where it is played by touch; screens reach it through a constructor
// reference. Headless there is no pointer: NullSystemPointer only remembers the wish.
namespace eng {

class SystemPointer {
public:
    virtual ~SystemPointer() = default;
    virtual void set_visible(bool visible) = 0;
    virtual bool is_visible() const = 0;
};

class NullSystemPointer final : public SystemPointer {
public:
    void set_visible(bool visible) override { visible_ = visible; }
    bool is_visible() const override { return visible_; }

private:
    bool visible_ = true;
};

}  // namespace eng
