/*
 * Rolls a chance at each timer tick, picks a neighbouring tile, tests it against the wall grid and
 * the bodies on it, and moves if both are free. The node itself jumps to the new tile, so a query
 * at that spot finds its body there throughout the slide; the sprite's offset alone trails behind
 * and shrinks to zero. A blocked step is dropped, not redrawn. The tween writes through a raw
 * sprite pointer, so it is killed before a new slide and on destruction.
 */
#include "village/hub/village_walker.hpp"

#include <cmath>

#include "core/c_pan.hpp"
#include "core/game.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "engine/area.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"
#include "engine/timer.hpp"
#include "engine/tween.hpp"
#include "floor/master_grid_manager.hpp"
#include "village/hub/village_actor.hpp"

namespace game {

namespace {

constexpr std::uint32_t WALKER_LAYER = 1u << 7;
constexpr const char* ANIMATION = "default";

// Right, left, up, down: the order of the direction draw.
constexpr eng::Vec2 DIRECTIONS[4] = {
    {VillageWalker::TILE, 0}, {-VillageWalker::TILE, 0}, {0, -VillageWalker::TILE}, {0, VillageWalker::TILE}};

// Rounds to the nearest multiple of 17: 30 / 17 + 0.5 is about 2.26, floored to 2, giving 34;
// likewise -30 gives -34.
float snap(float v) {
    return std::floor(v / VillageWalker::SLIDE_SNAP + 0.5f) * VillageWalker::SLIDE_SNAP;
}

}  // namespace

VillageWalker::VillageWalker(Game& game, const MasterGridManager& grid, eng::Rng& rng)
    : eng::Node2D("VillageNpc"), game_(game), grid_(grid), rng_(rng) {
    body_ = add<eng::Area2D>("Body");
    body_->set_size({BODY_SIDE, BODY_SIDE});
    // Centres the body on the node; its 60-pixel side leaves 8 pixels between walkers on adjoining
    // 68-pixel tiles.
    body_->set_offset({-BODY_SIDE / 2, -BODY_SIDE / 2});
    body_->set_collision_layer(WALKER_LAYER);
    // The body detects nothing itself; it is there to be found by the point queries in blocked().
    body_->set_collision_mask(0);
    body_->set_monitoring(false);
    sprite_ = add<eng::AnimatedSprite>("NpcSprite");
    sprite_->set_frames(eng::SpriteFrames::load(std::string(SHEET)));
    timer_ = add<eng::Timer>("Timer");
    timer_->set_wait_time(TIMER_PERIOD);
    timer_->set_autostart(true);
    timer_->timeout.connect([this] { _on_timer_timeout(); }, this);
}

VillageWalker::~VillageWalker() {
    if (slide_) slide_->kill();
}

std::uint32_t VillageWalker::collision_mask() const {
    return WALKER_LAYER | HeroActor::BODY_LAYER | VillageActor::BODY_LAYER;
}

void VillageWalker::ready() {
    // Each villager on a frame of its own.
    sprite_->play(ANIMATION);
    const eng::SpriteAnimation* animation = sprite_->frames() ? sprite_->frames()->animation(ANIMATION) : nullptr;
    const int count = animation ? static_cast<int>(animation->frames.size()) : 1;
    sprite_->set_frame(rng_.randi_range(0, count - 1));
}

void VillageWalker::_on_timer_timeout() {
    if (rng_.randf() < WANDER_CHANCE) random_wander();
}

eng::Vec2 VillageWalker::get_new_position() {
    const int direction = rng_.randi_range(0, 3);
    return position() + DIRECTIONS[direction];
}

bool VillageWalker::blocked(eng::Vec2 target_pos) const {
    if (!tree()) return true;
    // Carries the parent-space step over to the global position, which holds while no ancestor is
    // scaled or rotated.
    const eng::Vec2 global_target = global_position() + (target_pos - position());
    // Walls and buildings are the grid's; bodies (villagers, the hero, the characters) the areas'.
    if (grid_.master_astar_grid() == nullptr) return true;
    const eng::Vec2i tile = MasterGridManager::world_pos_to_world_tile(global_target);
    const NavGrid& grid = *grid_.master_astar_grid();
    if (grid.is_point_solid(tile) || !grid.room_walls(tile)) return true;
    // The walker cannot hit itself: its body reaches 30 pixels from the centre and the target lies
    // 68 away.
    for (eng::Area2D* hit : tree()->areas().query_point(global_target, collision_mask())) {
        // A villager the population does not show yet stands nowhere.
        const auto* owner = dynamic_cast<const eng::CanvasItem*>(hit->parent());
        if (hit->is_visible_in_tree() || !owner) return true;
    }
    return false;
}

void VillageWalker::random_wander() {
    const eng::Vec2 start = position();
    const eng::Vec2 target = get_new_position();
    if (blocked(target)) return;
    set_position(target);
    const eng::Vec2 behind = start - target;
    // A step right from x 0 to 68 gives an offset of -68, so the sprite still shows at 0; halfway
    // through it is -34.
    sprite_->set_offset(behind);
    sprite_->stop();
    sprite_->set_frame(RESTING_FRAME);
    if (slide_) slide_->kill();
    slide_ = eng::create_tween(this);
    eng::AnimatedSprite* sprite = sprite_;
    slide_->tween_method<double>(
        [sprite, behind](double t) {
            const eng::Vec2 v = behind * static_cast<float>(1.0 - t);
            sprite->set_offset({snap(v.x), snap(v.y)});
        },
        0.0, 1.0, game_.c_pan().enemy_actor_move_tween_duration * 4);
    slide_->tween_callback([sprite] { sprite->play(ANIMATION); });
}

}  // namespace game
