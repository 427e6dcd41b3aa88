#pragma once
// One cell of the minimap: the panel of a room (or the picture of an empty cell), the icons of the
// room's stairs, vendor and portal, and the marker of the hero's room.
#include <vector>

#include "core/floor_grids.hpp"
#include "engine/control.hpp"
#include "engine/scene_tree.hpp"
#include "engine/task.hpp"
#include "engine/texture_rect.hpp"

namespace game {

class MinimapCell : public eng::Control {
public:
    static constexpr const char* CHUNK_PICTURE = "UI/Minimap/minimap_chunk.png";
    static constexpr const char* EMPTY_PICTURE = "UI/Minimap/minimap_empty.png";
    static constexpr const char* STAIRS_PICTURE = "UI/Minimap/minimap_stairs.png";
    static constexpr const char* VENDOR_PICTURE = "UI/Minimap/minimap_vendor.png";
    static constexpr const char* PORTAL_PICTURE = "UI/Minimap/minimap_portal.png";
    static constexpr const char* HERO_PICTURE = "UI/Minimap/minimap_hero.png";
    // Icon sizes on screen; the icons keep them whatever the cell's size.
    static constexpr float POI_ICON = 10;
    static constexpr float HERO_ICON = 12;

    explicit MinimapCell(std::string name = "MinimapChunk");
    const char* type_name() const override { return "MinimapCell"; }

    // The panel and the empty picture take `pixels` x `pixels`; the icons sit in its corners and
    // the hero marker in its middle.
    void set_display_size(float pixels);
    // A cell without a room: the panel hidden, the empty picture shown. set_not_blank is the reverse.
    void set_blank();
    void set_not_blank();
    // Shows the icon of each "stairs", "vendor" and "portal" entry (other types are ignored). A
    // non-empty list also looks again one frame later: a cell then showing the hero marker hides
    // its stairs icon, since the hero arrived on those stairs and they lead nowhere this floor.
    void set_chunk_data(const std::vector<PoiEntry>* pois);
    void show_player_marker() { player_poi_->show(); }
    void hide_player_marker() { player_poi_->hide(); }
    // Hides the hero marker and the stairs icon.
    void clear_all();

    bool is_blank() const { return !default_chunk_->is_visible(); }
    bool shows_player_marker() const { return player_poi_->is_visible(); }
    bool shows_stairs() const { return stairs_poi_->is_visible(); }
    bool shows_vendor() const { return vendor_poi_->is_visible(); }
    bool shows_portal() const { return portal_poi_->is_visible(); }

private:
    eng::TextureRect* add_picture(const char* name, const char* path, float side);
    eng::Task<> hide_stairs_under_hero_after_frame();

    eng::TextureRect* default_chunk_ = nullptr;
    eng::TextureRect* empty_space_ = nullptr;
    eng::TextureRect* stairs_poi_ = nullptr;
    eng::TextureRect* vendor_poi_ = nullptr;
    eng::TextureRect* portal_poi_ = nullptr;
    eng::TextureRect* player_poi_ = nullptr;
};

}  // namespace game
