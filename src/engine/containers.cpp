/*
 * Lays out child controls in a row, a column, a grid, inside margins or centred. Each layout has
 * two halves built on laid_out_children(): minimum_size() combines the children's minimums, and
 * place_children() divides the size the container was given. Box, grid and margin placement goes
 * through fit_child_in_rect(), which turns a cell into the child's rectangle by its size flags;
 * centring sets the rectangle itself. Positions are local to the container, starting at 0, 0.
 */
#include "engine/containers.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

float snap(float v) {
    return std::floor(v + 0.5f);
}

// Size and place along one axis of `avail` starting at `at`, by a child's flags and minimum.
void fit_axis(unsigned flags, float min, float at, float avail, float& pos, float& len) {
    // Fill is tested first, so it wins over a shrink flag set beside it.
    if (flags & SIZE_FILL) {
        pos = at;
        len = avail;
        return;
    }
    // A child that does not fill is cut to the space there is. With 25 available and a minimum of
    // 10, centring moves it in by floor(7.5) = 7.
    len = std::min(min, avail);
    if (flags & SIZE_SHRINK_CENTER) {
        pos = at + std::floor((avail - len) / 2);
    } else if (flags & SIZE_SHRINK_END) {
        pos = at + avail - len;
    } else {
        pos = at;
    }
}

}  // namespace

// ---- Container ------------------------------------------------------------------------------

Container::Container(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::PASS);
}

void Container::fit_child_in_rect(Control* child, const Rect2& area) {
    const Vec2 m = child->combined_minimum_size();
    Rect2 r;
    fit_axis(child->h_size_flags(), m.x, area.position.x, area.size.x, r.position.x, r.size.x);
    fit_axis(child->v_size_flags(), m.y, area.position.y, area.size.y, r.position.y, r.size.y);
    child->set_rect(r);
}

// Tests the child's own flag, not is_visible_in_tree(), so a container under a hidden ancestor
// still measures its children. Hidden children take no space and no separation.
std::vector<Control*> Container::laid_out_children() const {
    std::vector<Control*> out;
    for (std::size_t i = 0; i < child_count(); ++i)
        if (auto* c = dynamic_cast<Control*>(child(i)); c && c->is_visible()) out.push_back(c);
    return out;
}

void Container::layout_children() {
    place_children();
    // Emitted last, so listeners see the children's new rectangles.
    sort_children.emit();
}

// ---- BoxContainer ---------------------------------------------------------------------------

BoxContainer::BoxContainer(std::string name, bool vertical) : Container(std::move(name)), vertical_(vertical) {}

void BoxContainer::set_alignment(BoxAlignment a) {
    alignment_ = a;
    // Alignment does not enter minimum_size(), so only the placement is redone.
    queue_layout();
}

int BoxContainer::separation() const {
    return theme_constant("separation");
}

Vec2 BoxContainer::minimum_size() const {
    const auto kids = laid_out_children();
    Vec2 m{};
    for (Control* c : kids) {
        const Vec2 cm = c->combined_minimum_size();
        if (vertical_) {
            m.x = std::max(m.x, cm.x);
            m.y += cm.y;
        } else {
            m.x += cm.x;
            m.y = std::max(m.y, cm.y);
        }
    }
    // The guard matters because size() - 1 is unsigned and would wrap with no children. Three
    // children with separation 4 add 8.
    if (!kids.empty())
        (vertical_ ? m.y : m.x) += static_cast<float>(separation()) * static_cast<float>(kids.size() - 1);
    return m;
}

void BoxContainer::place_children() {
    const auto kids = laid_out_children();
    if (kids.empty()) return;
    const std::size_t n = kids.size();
    const float sep = static_cast<float>(separation());
    const float total = vertical_ ? size().y : size().x;
    const float cross = vertical_ ? size().x : size().y;
    const float space = total - sep * static_cast<float>(n - 1);

    std::vector<float> mins(n), len(n);
    std::vector<bool> stretch(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 m = kids[i]->combined_minimum_size();
        mins[i] = len[i] = vertical_ ? m.y : m.x;
        stretch[i] = ((vertical_ ? kids[i]->v_size_flags() : kids[i]->h_size_flags()) & SIZE_EXPAND) != 0;
    }
    // Share the space among the expanding children; one whose share would fall below its minimum
    // keeps its minimum instead, and the rest share again.
    bool any_stretch = false;
    // A pass that drops a child starts over, because the space left and the ratio sum both change;
    // each repeat removes at least one child, so the loop ends. With space 90, equal ratios and
    // minimums 10, 10 and 60, the first share is 30, so the third child keeps 60 and the other two
    // get 15 each.
    for (;;) {
        float fixed = 0, ratio = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (stretch[i]) {
                ratio += std::max(kids[i]->stretch_ratio(), 0.0f);
            } else {
                fixed += mins[i];
            }
        }
        // With no ratio left to share by, lengths stay at the minimums set above and alignment
        // applies below. Leaving here also avoids dividing by zero.
        if (ratio <= 0) break;
        const float share = space - fixed;
        bool dropped = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (stretch[i] && share * std::max(kids[i]->stretch_ratio(), 0.0f) / ratio < mins[i]) {
                stretch[i] = false;
                dropped = true;
            }
        }
        if (dropped) continue;
        for (std::size_t i = 0; i < n; ++i)
            if (stretch[i]) len[i] = share * kids[i]->stretch_ratio() / ratio;
        any_stretch = true;
        break;
    }

    float used = sep * static_cast<float>(n - 1);
    for (float l : len) used += l;
    float at = 0;
    // Alignment has room to act only when no child stretched. If the minimums overflow, placement
    // starts at 0 and runs past the end.
    if (!any_stretch && used < total) {
        if (alignment_ == BoxAlignment::CENTER) at = std::floor((total - used) / 2);
        if (alignment_ == BoxAlignment::END) at = total - used;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Rounds both edges, not the length, so rounding errors do not build up: three cells of
        // 33.33 in 100 without separation get edges 0, 33, 67 and 100, hence widths 33, 34 and 33.
        const float begin = snap(at), end = snap(at + len[i]);
        const Rect2 cell =
            vertical_ ? Rect2{{0, begin}, {cross, end - begin}} : Rect2{{begin, 0}, {end - begin, cross}};
        fit_child_in_rect(kids[i], cell);
        at += len[i] + sep;
    }
}

// ---- GridContainer --------------------------------------------------------------------------

void GridContainer::set_columns(int c) {
    columns_ = std::max(c, 1);
    // The column count changes the minimum as well as the placement, so both are refreshed.
    update_minimum_size();
    queue_layout();
}

GridContainer::Tracks GridContainer::measure(const std::vector<Control*>& kids) const {
    // Capping at the child count keeps unused columns from adding separation. Rows round up: 7
    // children in 3 columns need (7 + 2) / 3 = 3.
    const std::size_t cols = std::min<std::size_t>(static_cast<std::size_t>(columns_), kids.size());
    const std::size_t rows = cols ? (kids.size() + cols - 1) / cols : 0;
    Tracks t{std::vector<float>(cols), std::vector<float>(rows), std::vector<bool>(cols), std::vector<bool>(rows)};
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const std::size_t c = i % cols, r = i / cols;
        const Vec2 m = kids[i]->combined_minimum_size();
        t.widths[c] = std::max(t.widths[c], m.x);
        t.heights[r] = std::max(t.heights[r], m.y);
        if (kids[i]->h_size_flags() & SIZE_EXPAND) t.expand_col[c] = true;
        if (kids[i]->v_size_flags() & SIZE_EXPAND) t.expand_row[r] = true;
    }
    return t;
}

namespace {
float track_total(const std::vector<float>& v, float sep) {
    float s = 0;
    for (float x : v) s += x;
    return v.empty() ? 0 : s + sep * static_cast<float>(v.size() - 1);
}

// Gives the expanding tracks equal shares of what is left beyond the tracks' total.
void expand_tracks(std::vector<float>& tracks, const std::vector<bool>& expand, float extra) {
    const auto n = std::count(expand.begin(), expand.end(), true);
    // With nothing left over, tracks stay at their minimums and may overflow. Otherwise an extra
    // of 30 over two expanding tracks gives 15 each, whatever the children's stretch ratios.
    if (n == 0 || extra <= 0) return;
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (expand[i]) tracks[i] += extra / static_cast<float>(n);
}
}  // namespace

Vec2 GridContainer::minimum_size() const {
    const Tracks t = measure(laid_out_children());
    return {track_total(t.widths, static_cast<float>(theme_constant("h_separation"))),
            track_total(t.heights, static_cast<float>(theme_constant("v_separation")))};
}

void GridContainer::place_children() {
    const auto kids = laid_out_children();
    if (kids.empty()) return;
    Tracks t = measure(kids);
    const float hsep = static_cast<float>(theme_constant("h_separation"));
    const float vsep = static_cast<float>(theme_constant("v_separation"));
    // Tracks must be widened before the positions below, which are running sums of them.
    expand_tracks(t.widths, t.expand_col, size().x - track_total(t.widths, hsep));
    expand_tracks(t.heights, t.expand_row, size().y - track_total(t.heights, vsep));
    std::vector<float> xs(t.widths.size()), ys(t.heights.size());
    for (std::size_t c = 1; c < xs.size(); ++c) xs[c] = xs[c - 1] + t.widths[c - 1] + hsep;
    for (std::size_t r = 1; r < ys.size(); ++r) ys[r] = ys[r - 1] + t.heights[r - 1] + vsep;
    const std::size_t cols = t.widths.size();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const std::size_t c = i % cols, r = i / cols;
        const float x0 = snap(xs[c]), x1 = snap(xs[c] + t.widths[c]);
        const float y0 = snap(ys[r]), y1 = snap(ys[r] + t.heights[r]);
        fit_child_in_rect(kids[i], Rect2{{x0, y0}, {x1 - x0, y1 - y0}});
    }
}

// ---- MarginContainer ------------------------------------------------------------------------

PatchMargins MarginContainer::margins() const {
    return {static_cast<float>(theme_constant("margin_left")), static_cast<float>(theme_constant("margin_top")),
            static_cast<float>(theme_constant("margin_right")), static_cast<float>(theme_constant("margin_bottom"))};
}

Vec2 MarginContainer::minimum_size() const {
    Vec2 m{};
    for (Control* c : laid_out_children()) {
        const Vec2 cm = c->combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    const PatchMargins g = margins();
    return {m.x + g.left + g.right, m.y + g.top + g.bottom};
}

void MarginContainer::place_children() {
    const PatchMargins g = margins();
    const Rect2 area{{g.left, g.top}, {size().x - g.left - g.right, size().y - g.top - g.bottom}};
    // The children all get the same area and so overlap, which is why the minimum takes the
    // largest child, not the sum.
    for (Control* c : laid_out_children()) fit_child_in_rect(c, area);
}

// ---- CenterContainer ------------------------------------------------------------------------

Vec2 CenterContainer::minimum_size() const {
    Vec2 m{};
    for (Control* c : laid_out_children()) {
        const Vec2 cm = c->combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m;
}

void CenterContainer::place_children() {
    for (Control* c : laid_out_children()) {
        const Vec2 m = c->combined_minimum_size();
        // Size flags are not consulted: the child gets its exact minimum even when that exceeds
        // the container. A width of 20 around a child of 30 gives an offset of -5, so it sticks
        // out on both sides.
        c->set_rect(Rect2{{std::floor((size().x - m.x) / 2), std::floor((size().y - m.y) / 2)}, m});
    }
}

}  // namespace eng
