// Text on the software renderer in a hidden window, with the real fonts: a screen's worth of 40
// labels drawn per frame, with the glyph-run cache's hit rate; a paragraph broken into lines; and
// a locale switch that gives 60 labels new texts and a new font profile. Needs a display (run
// under xvfb-run without one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.hpp"
#include "engine/containers.hpp"
#include "engine/gui.hpp"
#include "engine/console.hpp"
#include "engine/label.hpp"
#include "engine/media/window.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/scene_tree.hpp"
#include "engine/theme.hpp"
#include "engine/translation.hpp"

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

// ---- layout: breaking text into lines with real font metrics ----------------------------------

namespace {

const char* const PARAGRAPH_EN =
    "The lantern gutters as you reach the bottom of the stairs. Somewhere below, water drips on stone, and the "
    "air smells of old smoke and iron. The villagers said the vaults were sealed long ago, yet fresh footprints "
    "cross the dust ahead of you, and the door at the end of the hall stands open. Keep your torch high, count "
    "your steps, and remember that every shadow in these halls was once somebody's home.";
const char* const PARAGRAPH_CMN =
    "你走到楼梯底部时，灯笼的火苗忽明忽暗。下方某处，水滴落在石头上，空气中弥漫着陈年烟火和铁锈的气味。"
    "村民们说这些地窖很久以前就被封死了，可你面前的灰尘上却有新鲜的脚印，走廊尽头的门也敞开着。"
    "把火把举高，数好你的步数，记住：这些大厅里的每一道阴影，都曾是某个人的家。";

struct ParagraphCase {
    const char* text;
    FontId font;
    int size;
};
// The two locales' font profiles: the pixel font for English, the CJK outline font for Mandarin.
const ParagraphCase PARAGRAPHS[] = {
    {PARAGRAPH_EN, FontId::PIXEL, 16},
    {PARAGRAPH_CMN, FontId::CJK_BOLD, 24},
};

}  // namespace

// One paragraph broken into lines again (its width changes by a pixel each time, so nothing is
// reused), the way a label does when its text, font or width changes.
static void BM_WrapParagraph(benchmark::State& st) {
    auto win = Window::open(WindowOptions::offscreen());
    if (!win) return st.SkipWithError("no display");
    const ParagraphCase& c = PARAGRAPHS[st.range(0)];
    Label label;
    label.set_font(FontFace::system(c.font));
    label.set_font_size(c.size);
    label.set_autowrap(true);
    label.set_text(c.text);
    label.set_size({640, 400});
    std::size_t lines = label.layout(win->renderer()).lines.size();
    float width = 640;
    for (auto _ : st) {
        width = width == 640 ? 641 : 640;
        label.set_size({width, 400});
        lines = label.layout(win->renderer()).lines.size();
        benchmark::DoNotOptimize(lines);
    }
    st.counters["lines"] = static_cast<double>(lines);
    st.SetLabel(st.range(0) == 0 ? "en" : "cmn");
}
BENCHMARK(BM_WrapParagraph)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- a locale switch on a screen of 60 labels -------------------------------------------------

namespace {

// Names and captions, and a few descriptions that wrap, all from the game's translation tables.
const char* const SHORT_KEYS[] = {
    "new_game", "continue", "exit", "newgame_confirm_title", "newgame_confirm_delete", "newgame_confirm_cancel",
    "trigger_turn_start", "trigger_on_hurt", "trigger_on_block", "trigger_battle_start", "trigger_on_strike",
    "trigger_on_kill", "trigger_pre_strike", "trigger_on_heal", "trigger_round_start", "stat_restore",
    "stat_deal", "stat_gain", "stat_minimum_attack", "stat_maximum_attack", "stat_hp", "stat_armor",
    "stat_speed", "stat_damage", "stat_torch", "ability_momentum_name", "ability_bloodlust_name",
    "ability_medicine_name", "ability_rage_name", "ability_reinforce_name", "ability_parry_name",
    "ability_tourniquet_name", "ability_thorns_name", "item_warrior_skull_name", "item_caltrops_name",
    "item_endurance_kit_name", "item_scrying_orb_name", "item_battle_hymn_name", "item_physicians_pipe_name",
    "item_iron_fan_name", "item_gleaming_plate_name", "item_warg_venom_name", "goblin_slayer_title",
    "skeleton_bane_title", "blitzclaw_hunter_title", "defeat_mirror_knight_title", "village_hero_title",
    "battle_begins_title", "defeat_final_boss_title", "shadow_hunter_title", "mimic_hunter_title", "chance_to",
    "trigger_on_battered", "trigger_unknown",
};
const char* const WRAPPED_KEYS[] = {
    "enemy_mage_desc",           "defeat_final_boss_description", "enemy_blitzclaw_desc",
    "goblin_slayer_description", "village_hero_description",      "enemy_skeleton_desc",
};
constexpr int COLUMNS = 4;

struct LocaleScreen {
    std::unique_ptr<Window> win;
    SceneTree tree;
    std::vector<Label*> labels;

    bool open() {
        win = Window::open(WindowOptions::offscreen());
        if (!win) return false;
        tree.gui().set_renderer(&win->renderer());
        std::vector<VBoxContainer*> columns;
        for (int c = 0; c < COLUMNS; ++c) {
            auto* margin = tree.root()->add<MarginContainer>("Panel" + std::to_string(c));
            margin->set_rect({{static_cast<float>(40 + c * 470), 40}, {440, 1000}});
            columns.push_back(margin->add<VBoxContainer>("Column"));
        }
        std::size_t next = 0;
        for (const char* key : SHORT_KEYS) {
            auto* l = columns[next++ % COLUMNS]->add<Label>("Caption");
            l->set_text_key(key);
            labels.push_back(l);
        }
        for (const char* key : WRAPPED_KEYS) {
            auto* l = columns[next++ % COLUMNS]->add<Label>("Description");
            l->set_autowrap(true);
            l->set_text_key(key);
            labels.push_back(l);
        }
        return true;
    }
};

// The locale's font profile, as the interface theme carries it: the font, size and line spacing
// every text takes.
void apply_profile(LocaleScreen& s, const std::string& locale) {
    const bool cmn = locale == "cmn";
    Theme& theme = s.tree.gui().default_theme();
    theme.batch([&] {
        theme.set_default_font(FontFace::system(cmn ? FontId::CJK_BOLD : FontId::PIXEL));
        theme.set_default_font_size(cmn ? 24 : 16);
        theme.set_constant("Label", LINE_SPACING, cmn ? 0 : 8);
        theme.set_constant("RichTextLabel", LINE_SEPARATION, cmn ? 0 : 8);
    });
}

// Everything the next frame does before it draws: the switch, the containers' layout, and each
// label's lines for the new text and font.
void switch_locale(LocaleScreen& s, const std::string& locale) {
    TranslationService::global().set_locale(locale);
    apply_profile(s, locale);
    s.tree.gui().update_layout();
    for (Label* l : s.labels) benchmark::DoNotOptimize(l->layout(s.win->renderer()).lines.size());
}

}  // namespace

// Switching to "en" (arg 0) or "cmn" (arg 1) from the other one; only the switch to the locale
// named is timed.
static void BM_SixtyLabelsLocaleSwitch(benchmark::State& st) {
    LocaleScreen s;
    if (!s.open()) return st.SkipWithError("no display");
    const std::string to = st.range(0) == 0 ? "en" : "cmn";
    const std::string from = st.range(0) == 0 ? "cmn" : "en";
    switch_locale(s, to);
    switch_locale(s, from);
    for (auto _ : st) {
        st.PauseTiming();
        switch_locale(s, from);
        st.ResumeTiming();
        switch_locale(s, to);
    }
    if (s.labels.front()->font_size() != (to == "cmn" ? 24 : 16)) st.SkipWithError("the profile missed the labels");
    TranslationService::global().set_locale("en");
    st.SetLabel(to);
}
BENCHMARK(BM_SixtyLabelsLocaleSwitch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
