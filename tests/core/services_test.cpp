// The neighbouring-service stand-ins and the identifiers the analytics client hands out.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/c_pan.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/services/uuid.hpp"
#include "core/signal_bus.hpp"
#include "engine/canvas_item.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"

using namespace game;

// A version 4 identifier fixes six of its 128 bits: the high half of byte 6 becomes 4 and the top
// two bits of byte 8 become 10. With every byte at 0xFF, byte 6 therefore turns into 4f and byte 8
// into bf; in the counting case 06 turns into 46 and 08 into 88, while the other bytes pass
// through unchanged.
TEST(Uuid, SetsTheVersionAndVariantBitsAndWritesLowerCaseGroups) {
    struct Case {
        std::uint8_t fill;  // every byte, or 0xEE for the bytes 0, 1, ..., 15
        const char* expect;
    };
    const Case cases[] = {
        {0x00, "00000000-0000-4000-8000-000000000000"},
        {0xFF, "ffffffff-ffff-4fff-bfff-ffffffffffff"},
        {0xEE, "00010203-0405-4607-8809-0a0b0c0d0e0f"},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, 16> bytes{};
        // The counting fill gives each byte its own value, so a swapped byte or a misplaced hyphen
        // would show, which equal bytes cannot reveal. Since 0xEE is the marker for it, a row
        // cannot ask for sixteen bytes of 0xEE.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = c.fill == 0xEE ? static_cast<std::uint8_t>(i) : c.fill;
        const std::string id = format_uuid_v4(bytes);
        EXPECT_EQ(id, c.expect);
        EXPECT_TRUE(is_uuid_v4(id)) << id;
    }
}

TEST(Uuid, RejectsTextOutOfTheForm) {
    // The marked entries each spoil the valid 00010203-0405-4607-8809-0a0b0c0d0e0f in one way. The
    // one without its first hyphen has a digit there instead and is still 36 characters long, so a
    // length check alone would let it through.
    const char* bad[] = {
        "",
        "00010203-0405-4607-8809-0a0b0c0d0e0",    // short
        "00010203-0405-4607-8809-0a0b0c0d0e0f0",  // long
        "00010203-0405-4607-8809-0A0B0C0D0E0F",   // upper case
        "00010203-0405-3607-8809-0a0b0c0d0e0f",   // version 3
        "00010203-0405-4607-c809-0a0b0c0d0e0f",   // variant 110
        "00010203-0405-4607-7809-0a0b0c0d0e0f",   // variant 0
        "0001020300405-4607-8809-0a0b0c0d0e0f",   // hyphen missing
        "00010203-0405-4607-8809-0a0b0c0d0e0g",   // not hexadecimal
    };
    for (const char* text : bad) EXPECT_FALSE(is_uuid_v4(text)) << text;
}

TEST(Uuid, FreshIdentifiersAreValidAndDistinct) {
    const std::string a = make_uuid_v4();
    const std::string b = make_uuid_v4();
    EXPECT_TRUE(is_uuid_v4(a)) << a;
    EXPECT_TRUE(is_uuid_v4(b)) << b;
    EXPECT_NE(a, b);
}

// Calls are kept in order, and calls_of narrows them to one method, so its indices count within
// that method and not over the whole list. A fade without a duration is recorded with empty
// arguments, which keeps it apart from a fade given 0.5.
TEST(RecordingAudio, RecordsSlotsByTheirSceneNames) {
    eng::ConsoleCapture console;
    RecordingAudio audio;
    audio.play_sfx(SfxSlot::BLOCK);
    audio.play_sfx(SfxSlot::SELECT_BUTTON);
    audio.music_fade_in();
    audio.music_fade_in(0.5);
    ASSERT_EQ(audio.calls().size(), 4u);
    EXPECT_EQ(audio.calls_of("play_sfx")[0].args, "block");
    EXPECT_EQ(audio.calls_of("play_sfx")[1].args, "select_button");
    EXPECT_EQ(audio.calls_of("music_fade_in")[0].args, "");
    EXPECT_EQ(audio.calls_of("music_fade_in")[1].args, "0.5");
    EXPECT_TRUE(console.contains("AudioManager: play_sfx(block)")) << console.text();
}

TEST(RecordingAnimator, SlideOutTakesTheWooshTimeThenAnnouncesAndFrees) {
    eng::SceneTree tree;
    SignalBus bus;
    CPan c_pan;
    c_pan.overlay_woosh_duration = 0.3;
    RecordingAnimator animator(bus, c_pan);
    auto* overlay = tree.root()->add<eng::CanvasItem>("overlay");
    // The token lets the test ask whether the overlay still exists without touching the pointer,
    // which dangles once the slide has freed it.
    std::weak_ptr<void> overlay_life = overlay->life_token();
    int finished = 0;
    bool alive_at_first_event = false;
    bus.woosh_out_finished.connect([&] {
        if (++finished == 1) alive_at_first_event = !overlay_life.expired();
    });

    auto slide = animator.overlay_woosh_out(overlay);
    for (int i = 0; i < 12; ++i) tree.step(1.0 / 60.0);  // 0.2 s
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(overlay_life.expired());
    // 19 frames make about 0.317 s. Stopping at 18 would land on 0.3 s itself, where rounding in
    // the summed frame times could decide the result.
    for (int i = 0; i < 7; ++i) tree.step(1.0 / 60.0);  // past 0.3 s
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(alive_at_first_event) << "freed at the end of the frame, after the event";
    EXPECT_TRUE(slide.is_done());
    EXPECT_TRUE(overlay_life.expired());
    EXPECT_EQ(animator.calls_of("overlay_woosh_out")[0].args, "overlay");

    // An element freed by its owner during the slide is left alone; the event still comes.
    auto* other = tree.root()->add<eng::CanvasItem>("other");
    auto second = animator.overlay_woosh_out(other);
    // The slide is still pending when its element goes away, so its ending must not reach through
    // the old pointer. Code waiting for the event still gets it, after 20 frames or about 0.33 s.
    other->queue_free();
    for (int i = 0; i < 20; ++i) tree.step(1.0 / 60.0);
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(second.is_done());
}

// Headless pop-ups still come and go: shown at once, hidden a slide's time after the closing began,
// unless a new opening overtook the closing.
TEST(RecordingAnimator, PopUpsShowAtOnceAndHideAfterTheirClosingUnlessReopened) {
    eng::SceneTree tree;
    SignalBus bus;
    CPan c_pan;
    c_pan.interactive_popup_woosh_duration = 0.2;
    RecordingAnimator animator(bus, c_pan);
    auto* popup = tree.root()->add<eng::CanvasItem>("popup");
    auto* wrapper = popup->add<eng::CanvasItem>("wrapper");
    popup->hide();

    animator.interactive_popup_woosh(popup, wrapper);
    EXPECT_TRUE(popup->is_visible());
    auto out = animator.interactive_popup_woosh_out(popup, wrapper);
    // 13 frames are about 0.217 s, just past the 0.2 s closing time.
    for (int i = 0; i < 13; ++i) tree.step(1.0 / 60.0);
    EXPECT_TRUE(out.is_done());
    EXPECT_FALSE(popup->is_visible());

    // The closing is already under way when the pop-up opens again. When its time runs out it must
    // notice the newer opening, or it would hide a pop-up that has just been shown; it still has
    // to complete, so that whoever waits on it goes on.
    auto overtaken = animator.interactive_popup_woosh_out(popup, wrapper);
    popup->show();
    animator.interactive_popup_woosh(popup, wrapper);
    for (int i = 0; i < 13; ++i) tree.step(1.0 / 60.0);
    EXPECT_TRUE(overtaken.is_done());
    EXPECT_TRUE(popup->is_visible());
    EXPECT_EQ(animator.calls_of("interactive_popup_woosh_out")[0].args, "wrapper");
}
