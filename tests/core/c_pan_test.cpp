/*
 * Checks which values a CPan takes from its JSON panel and which it refuses, and that a refusal
 * shows both in the return value and in the console. The table-driven tests start from the shipped
 * panel, change one key, load the result into a fresh CPan and read one field back. A
 * ConsoleCapture is opened before the load, so the warnings it counts come from that load. The
 * last test goes through a file on disk instead, to cover panels that cannot be read at all.
 */
#include "core/c_pan.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "temp_res.hpp"

using namespace game;

namespace {

Json shipped_panel() {
    // A missing or malformed file gives a discarded Json here, not an exception, because the last
    // argument of parse turns exceptions off.
    std::ifstream in(ResourceCache::default_res_root() / "Config/c_pan.json");
    std::ostringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
}

TEST(CPan, ShippedPanelLoadsEveryFieldWithoutWarnings) {
    eng::ConsoleCapture capture;
    ResourceCache cache;
    CPan pan;
    EXPECT_TRUE(pan.load(cache));
    EXPECT_EQ(capture.count(eng::LogLevel::WARN), 0u) << capture.text();
    EXPECT_FALSE(pan.dev_mode);
}

// Values the file may hold, including the lowest allowed and a whole number for a real field.
TEST(CPan, TakesValidValuesFromTheFile) {
    struct Case {
        const char* key;
        Json value;
        // Captureless lambdas convert to this plain function pointer, and widening to double lets
        // one table cover flags, counts, reals and enums.
        double (*read)(const CPan&);
        double expected;
    };
    const Case cases[] = {
        {"dev_mode", true, [](const CPan& p) { return double(p.dev_mode); }, 1.0},
        {"turn_speed", 2, [](const CPan& p) { return p.turn_speed; }, 2.0},
        {"effect_aura_duration_fast", 0.05, [](const CPan& p) { return p.effect_aura_duration_fast; }, 0.05},
        {"torchlight_consumed_per_step", 0, [](const CPan& p) { return p.torchlight_consumed_per_step; }, 0.0},
        {"animator_fade_steps", 1, [](const CPan& p) { return double(p.animator_fade_steps); }, 1.0},
        {"health_restored_per_rest_step", 3, [](const CPan& p) { return double(p.health_restored_per_rest_step); },
         3.0},
        {"ui_dim_easing", "EASE_IN_OUT", [](const CPan& p) { return double(p.ui_dim_easing); },
         double(TweenEase::EASE_IN_OUT)},
        {"ui_dim_trans", "BOUNCE", [](const CPan& p) { return double(p.ui_dim_trans); }, double(TweenTrans::BOUNCE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Starting from the whole panel matters: a missing key is itself refused, as the "missing"
        // case below shows, so a panel with just this key would warn.
        Json data = shipped_panel();
        data[c.key] = c.value;
        eng::ConsoleCapture capture;
        CPan pan;
        EXPECT_TRUE(pan.load_json(data));
        EXPECT_EQ(capture.count(eng::LogLevel::WARN), 0u) << capture.text();
        EXPECT_DOUBLE_EQ(c.read(pan), c.expected);
    }
}

// A refused field keeps its default and is named in a warning; the rest of the file still applies.
TEST(CPan, RefusedFieldKeepsItsDefaultAndIsNamed) {
    struct Case {
        const char* label;
        const char* key;
        Json value;  // null: the key is removed from the file
        double (*read)(const CPan&);
    };
    // 4294967296 is 2^32, one past what 32 unsigned bits can hold, so a careless narrowing would
    // turn it into 0 without complaint.
    const Case cases[] = {
        {"text for a real", "turn_speed", "fast", [](const CPan& p) { return p.turn_speed; }},
        {"real for a whole number", "animator_anim_steps", 2.5,
         [](const CPan& p) { return double(p.animator_anim_steps); }},
        {"zero steps would divide by zero", "animator_fade_steps", 0,
         [](const CPan& p) { return double(p.animator_fade_steps); }},
        {"negative duration", "battle_end_delay_duration", -1.0,
         [](const CPan& p) { return p.battle_end_delay_duration; }},
        {"number for a flag", "dev_mode", 1, [](const CPan& p) { return double(p.dev_mode); }},
        {"whole number beyond range", "health_restored_per_rest_step", 4294967296LL,
         [](const CPan& p) { return double(p.health_restored_per_rest_step); }},
        {"unknown easing name", "ui_dim_easing", "WOBBLY", [](const CPan& p) { return double(p.ui_dim_easing); }},
        {"number for a curve", "ui_dim_trans", 3, [](const CPan& p) { return double(p.ui_dim_trans); }},
        {"missing", "effect_aura_duration_fast", nullptr, [](const CPan& p) { return p.effect_aura_duration_fast; }},
        {"fixed in code", "disabled_item_slots", 3, [](const CPan& p) { return double(p.disabled_item_slots); }},
        {"misspelt key", "turn_sped", 0.3, [](const CPan& p) { return p.turn_speed; }},
    };
    const CPan defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Json data = shipped_panel();
        // A valid edit beside the bad one; the last check reads 9.0 back to prove that one refusal
        // does not stop the other keys.
        data["hero_idle_anim_fps"] = 9.0;
        if (c.value.is_null()) {
            data.erase(c.key);
        } else {
            data[c.key] = c.value;
        }
        eng::ConsoleCapture capture;
        CPan pan;
        EXPECT_FALSE(pan.load_json(data));
        // In the misspelt case the panel still has its real turn_speed, so this holds only while
        // the shipped value equals the built-in default.
        EXPECT_DOUBLE_EQ(c.read(pan), c.read(defaults));
        EXPECT_EQ(capture.count(eng::LogLevel::WARN), 1u) << capture.text();
        EXPECT_TRUE(capture.contains(std::string("\"") + c.key + "\"")) << capture.text();
        EXPECT_DOUBLE_EQ(pan.hero_idle_anim_fps, 9.0);
    }
}

TEST(CPan, UnreadablePanelKeepsEveryDefault) {
    test::TempRes res;
    struct Case {
        const char* label;
        const char* text;  // nullptr: no file at all
    };
    const Case cases[] = {{"no file", nullptr}, {"not JSON", "{\"turn_speed\": 0.2,"}, {"not an object", "[0.2]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto file = res.root() / "Config/c_pan.json";
        // Clears what the previous case wrote; remove does not fail when there is nothing to
        // delete.
        std::filesystem::remove(file);
        if (c.text) res.write("Config/c_pan.json", c.text);
        eng::ConsoleCapture capture;
        CPan pan;
        // Set by hand before the load, so the final check shows that a failed load leaves the
        // object as it was. The cut-off text holds a complete turn_speed of 0.2, which a reader
        // applying what it could would have stored.
        pan.turn_speed = 0.75;
        EXPECT_FALSE(pan.load_file(file));
        EXPECT_EQ(capture.count(eng::LogLevel::WARN), 1u) << capture.text();
        EXPECT_DOUBLE_EQ(pan.turn_speed, 0.75);
    }
}

}  // namespace
