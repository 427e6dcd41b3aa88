/*
 * Keeps the colours of canvas items in step with two shared palette records. Applying a state or a
 * dimmed flag goes through entry(), which finds or restarts what is remembered of the element, and
 * then paint(), which writes the colours into its material. A theme change alters the active
 * record in place and walks the remembered elements, repainting the live and dropping the freed.
 * The elements are not owned: the life token is checked before a stored pointer is used.
 */
#include "ui/theme_manager.hpp"

#include <fmt/format.h>

#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "engine/material.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Theme";

constexpr eng::Color rgb(unsigned hex) {
    // Each byte becomes a value from 0 to 1: 0x262D40 gives 38, 45 and 64 over 255, about 0.15,
    // 0.18 and 0.25, fully opaque.
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1};
}
constexpr eng::Palette tones(unsigned low, unsigned mid, unsigned high) {
    return {rgb(low), rgb(mid), rgb(high)};
}

const std::array<NamedPalette, 9> THEMES{{
    // "swap" shows the three tones as the text colours that stand for them (renderer.hpp, tone_of).
    {"swap", {{1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}}},
    {"default", tones(0x262D40, 0x788CA0, 0xFFD499)},
    {"green", tones(0x283A3D, 0x6FA987, 0xFFD499)},
    {"red", tones(0x3D293A, 0xB47164, 0xFFD499)},
    {"purple", tones(0x2D283E, 0x9575A3, 0xFFD499)},
    {"teal", tones(0x2B2E3B, 0x75A39F, 0xFFD499)},
    {"brown", tones(0x3B2B2B, 0x8F6956, 0xFFD499)},
    {"mono", tones(0x262626, 0x808080, 0xF2F2F2)},
    {"dark", tones(0x282836, 0x565669, 0xF9EBD6)},
}};

std::shared_ptr<PaletteTheme> load_state(ResourceCache& resources, std::string_view path) {
    if (auto record = resources.get<PaletteTheme>(path)) return record;
    eng::log_error(LOG, fmt::format("state record \"{}\" could not be loaded; its default grey tones stand in", path));
    return std::make_shared<PaletteTheme>();
}

}  // namespace

const std::array<NamedPalette, 9>& ThemeManager::themes() {
    return THEMES;
}

std::optional<eng::Palette> ThemeManager::find_theme(std::string_view name) {
    for (const NamedPalette& t : THEMES)
        if (t.name == name) return t.palette;
    return std::nullopt;
}

ThemeManager::ThemeManager(ResourceCache& resources)
    : active_(load_state(resources, ACTIVE_STATE_PATH)), inactive_(load_state(resources, INACTIVE_STATE_PATH)) {}

PaletteTheme* ThemeManager::state_record(std::string_view state_name) const {
    if (state_name == ACTIVE) return active_.get();
    if (state_name == INACTIVE) return inactive_.get();
    return nullptr;
}

const PaletteTheme* ThemeManager::state(std::string_view state_name) const {
    return state_record(state_name);
}

const ThemeManager::Remembered* ThemeManager::find(const eng::CanvasItem& element) const {
    auto it = elements_.find(&element);
    return it != elements_.end() && !it->second.life.expired() ? &it->second : nullptr;
}

ThemeManager::Remembered& ThemeManager::entry(eng::CanvasItem& element) {
    Remembered& r = elements_[&element];
    // A new entry's token is empty and so already expired, which sends first use and a reused
    // address through the same reset.
    if (r.life.expired()) r = Remembered{&element, element.life_token(), {}, false};
    return r;
}

void ThemeManager::paint(const Remembered& r) const {
    const PaletteTheme* record = state_record(r.state);
    const std::shared_ptr<eng::Material>& material = r.item->material();
    // An element given its material later stays unpainted until the next call that paints it.
    if (!record || !material) return;
    const eng::Palette p = r.dimmed ? record->palette().dimmed() : record->palette();
    material->set_palette(p);
}

void ThemeManager::apply_state(eng::CanvasItem& element, std::string_view state_name) {
    // Checked before entry(), so a wrong name leaves no entry behind.
    if (!state_record(state_name)) {
        eng::log_error(LOG, fmt::format("no window state \"{}\" (\"active\" or \"inactive\"); \"{}\" left as it was",
                                        state_name, element.name()));
        return;
    }
    Remembered& r = entry(element);
    r.state = state_name;
    paint(r);
}

void ThemeManager::set_dimmed(eng::CanvasItem& element, bool value) {
    Remembered& r = entry(element);
    r.dimmed = value;
    // Dimming may come before any state: the flag waits in the entry and the first apply_state
    // paints with it.
    if (!r.state.empty()) paint(r);
}

bool ThemeManager::set_active_theme(std::string_view name) {
    const std::optional<eng::Palette> p = find_theme(name);
    if (!p) {
        eng::log_error(LOG, fmt::format("no palette \"{}\"; the theme stays as it is", name));
        return false;
    }
    // Written field by field into the shared record, so its other holders see the new tones too;
    // replacing the pointer would cut them off.
    active_->low = p->low;
    active_->mid = p->mid;
    active_->high = p->high;
    for (auto it = elements_.begin(); it != elements_.end();) {
        if (it->second.life.expired()) {
            // erase() hands back the next iterator, hence no ++it on this path.
            it = elements_.erase(it);
            continue;
        }
        if (!it->second.state.empty()) paint(it->second);
        ++it;
    }
    return true;
}

std::string ThemeManager::state_of(const eng::CanvasItem& element) const {
    const Remembered* r = find(element);
    return r ? r->state : std::string{};
}

bool ThemeManager::is_dimmed(const eng::CanvasItem& element) const {
    const Remembered* r = find(element);
    return r && r->dimmed;
}

}  // namespace game
