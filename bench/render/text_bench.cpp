// Text drawing on the software renderer in a hidden window: a screen's worth of 40 labels per
// frame, with the glyph-run cache's hit rate. Needs a display (run under xvfb-run without one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.hpp"
#include "engine/console.hpp"
#include "engine/label.hpp"
#include "engine/media/window.hpp"
#include "engine/rich_text_label.hpp"

using namespace eng;

namespace {

constexpr int LABELS = 40;

struct Screen {
    std::unique_ptr<Window> win;
    Node root{"Root"};
    std::vector<Label*> labels;
    Canvas canvas;

    bool open() {
        win = Window::open(WindowOptions::offscreen());
        if (!win) return false;
        // A mix like a busy screen's: pixel-font captions, outline-font body text, a CJK line.
        for (int i = 0; i < LABELS; ++i) {
            auto* l = root.add<Label>("Label" + std::to_string(i));
            l->set_position({static_cast<float>(40 + (i % 4) * 460), static_cast<float>(40 + (i / 4) * 100)});
            l->set_size({440, 90});
            l->set_autowrap(true);
            if (i % 10 == 9) {
                l->set_font(FontFace::system(FontId::CJK_BOLD));
                l->set_font_size(24);
                l->set_text("你的存档进度将被删除。此操作无法撤销。");
            } else if (i % 2 == 1) {
                l->set_font(FontFace::system(FontId::SANS_BOLD));
                l->set_font_size(24);
                l->set_text("Your saved progress will be deleted. Item " + std::to_string(i));
            } else {
                l->set_uppercase(true);
                l->set_text("Gold: " + std::to_string(100 + i));
            }
            labels.push_back(l);
        }
        return true;
    }
    void frame() {
        win->begin_frame(Color{0, 0, 0, 1});
        canvas.draw(&root, win->renderer());
        win->present();
    }
};

// Frames timed, with figures from the cache's counters over the timed frames only.
void run_frames(benchmark::State& st, Screen& s, const std::function<void(std::int64_t)>& per_frame) {
    s.frame();  // the first frame renders every run
    const TextCacheStats start = s.win->renderer().text_cache_stats();
    std::int64_t n = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : st) {
        per_frame(n++);
        s.frame();
    }
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - t0;
    const TextCacheStats end = s.win->renderer().text_cache_stats();
    const double hits = static_cast<double>(end.hits - start.hits);
    const double misses = static_cast<double>(end.misses - start.misses);
    st.counters["ms_per_frame"] = wall.count() / static_cast<double>(std::max<std::int64_t>(n, 1));
    st.counters["hit_rate"] = hits + misses > 0 ? hits / (hits + misses) : 0.0;
    st.counters["renders_per_frame"] = misses / static_cast<double>(std::max<std::int64_t>(n, 1));
}

}  // namespace

// The same frame with nothing on it: clearing and presenting the canvas, for comparison.
static void BM_EmptyFrame(benchmark::State& st) {
    Screen s;
    if (!s.open()) return st.SkipWithError("no display");
    for (Label* l : s.labels) l->hide();
    run_frames(st, s, [](std::int64_t) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// Nothing changes: every line comes from the cache.
static void BM_FortyLabelsUnchanged(benchmark::State& st) {
    Screen s;
    if (!s.open()) return st.SkipWithError("no display");
    run_frames(st, s, [](std::int64_t) {});
}
BENCHMARK(BM_FortyLabelsUnchanged)->Unit(benchmark::kMillisecond);

// One counter label changes every frame (the purse while gold comes in).
static void BM_FortyLabelsOneCounting(benchmark::State& st) {
    Screen s;
    if (!s.open()) return st.SkipWithError("no display");
    run_frames(st, s, [&](std::int64_t n) { s.labels[0]->set_text("Gold: " + std::to_string(1000 + n)); });
}
BENCHMARK(BM_FortyLabelsOneCounting)->Unit(benchmark::kMillisecond);

// A dialog's rich text revealed one character a frame beside the 40 labels.
static void BM_FortyLabelsAndTypewriter(benchmark::State& st) {
    Screen s;
    if (!s.open()) return st.SkipWithError("no display");
    auto* story = s.root.add<RichTextLabel>("Story");
    story->set_position({40, 900});
    story->set_size({1800, 160});
    story->set_font(FontFace::system(FontId::SANS_BOLD));
    story->set_font_size(24);
    story->set_text(
        "The grateful villager teaches you a trick: [color=yellow]Max HP[/color] +1. The road down to the "
        "[color=#FF8040]ember vaults[/color] is open, and the lantern [img=24x24]icons/lantern.png[/img] burns low.");
    const auto total = static_cast<std::int64_t>(story->total_characters());
    set_console_quiet(true);  // the inline picture is not in res/
    run_frames(st, s, [&](std::int64_t n) { story->set_visible_characters(static_cast<int>(n % (total + 1))); });
    set_console_quiet(false);
}
BENCHMARK(BM_FortyLabelsAndTypewriter)->Unit(benchmark::kMillisecond);
