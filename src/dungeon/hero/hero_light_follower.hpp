#pragma once
// What the hero asks of the nodes of the group "hero_torch_mask" (the hero's light) on every snap of
// a step's camera slide: to take the hero's position and the camera's pan offset again at once.
namespace game {

class HeroLightFollower {
public:
    virtual ~HeroLightFollower() = default;
    virtual void sync_position() = 0;
};

}  // namespace game
