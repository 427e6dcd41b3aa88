/*
 * Creates the pictures of one minimap cell up front and afterwards only shows, hides or moves
 * them, so their visibility doubles as the state that is_blank and the shows_ methods read back. A
 * new cell is blank with its icons hidden, and set_display_size must run before the pictures have
 * their places. set_chunk_data only turns icons on; the stairs icon goes off through clear_all or
 * the check one frame later.
 */
#include "hud/minimap_cell.hpp"

#include <string>

namespace game {

namespace {
// The icons' inset from the cell's edge, as a share of the cell's side (2 px of 36).
constexpr float ICON_INSET = 2.0f / 36.0f;
}  // namespace

MinimapCell::MinimapCell(std::string name) : eng::Control(std::move(name)) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    default_chunk_ = add_picture("DefaultChunk", CHUNK_PICTURE, 0);
    empty_space_ = add_picture("EmptySpace", EMPTY_PICTURE, 0);
    stairs_poi_ = add_picture("DefaultPOI", STAIRS_PICTURE, POI_ICON);
    vendor_poi_ = add_picture("VendorPOI", VENDOR_PICTURE, POI_ICON);
    portal_poi_ = add_picture("PortalPOI", PORTAL_PICTURE, POI_ICON);
    player_poi_ = add_picture("DefaultPlayerPOI", HERO_PICTURE, HERO_ICON);
    for (eng::TextureRect* icon : {stairs_poi_, vendor_poi_, portal_poi_, player_poi_}) icon->hide();
    set_blank();
}

eng::TextureRect* MinimapCell::add_picture(const char* name, const char* path, float side) {
    auto* picture = add<eng::TextureRect>(name);
    picture->set_texture(path);
    picture->set_expand(true);
    picture->set_stretch_mode(eng::StretchMode::SCALE);
    picture->set_mouse_filter(eng::MouseFilter::IGNORE);
    // A side of 0 leaves the picture unsized: the panel and the empty picture get their rect from
    // set_display_size, while the icons keep the size given here.
    if (side > 0) picture->set_size({side, side});
    return picture;
}

void MinimapCell::set_display_size(float pixels) {
    default_chunk_->set_rect({{0, 0}, {pixels, pixels}});
    empty_space_->set_rect({{0, 0}, {pixels, pixels}});
    const float inset = pixels * ICON_INSET;
    // In a 36 pixel cell the inset is 2, so the far icons start at 36 - 2 - 10 = 24; the hero
    // marker starts at (36 - 12) / 2 = 12.
    const float far = pixels - inset - POI_ICON;
    stairs_poi_->set_position({inset, inset});
    vendor_poi_->set_position({far, inset});
    portal_poi_->set_position({inset, far});
    const float middle = (pixels - HERO_ICON) / 2;
    player_poi_->set_position({middle, middle});
}

void MinimapCell::set_blank() {
    default_chunk_->hide();
    empty_space_->show();
}

void MinimapCell::set_not_blank() {
    default_chunk_->show();
    empty_space_->hide();
}

void MinimapCell::set_chunk_data(const std::vector<PoiEntry>* pois) {
    if (!pois) return;
    for (const PoiEntry& poi : *pois) {
        if (poi.type == "stairs") stairs_poi_->show();
        if (poi.type == "vendor") vendor_poi_->show();
        if (poi.type == "portal") portal_poi_->show();
    }
    if (pois->empty()) return;
    auto task = hide_stairs_under_hero_after_frame();
    (void)task;  // owned by the cell: never resumed once the cell is gone
}

eng::Task<> MinimapCell::hide_stairs_under_hero_after_frame() {
    // The wait gives the caller time to place the hero marker after filling the cell. Checked at
    // once, the marker would still be hidden and the stairs icon would stay.
    co_await eng::next_frame();
    if (shows_player_marker() && shows_stairs()) stairs_poi_->hide();
}

void MinimapCell::clear_all() {
    player_poi_->hide();
    stairs_poi_->hide();
}

}  // namespace game
