/*
 * Registers node makers under path strings and checks what instantiating a path gives: a new node
 * per request from the latest maker, or null and a console message for an unknown path.
 */
#include "ui/scene_catalogue.hpp"

#include <gtest/gtest.h>

#include "engine/console.hpp"
#include "engine/node.hpp"

namespace {

TEST(SceneCatalogue, MakesAFreshSceneEachTimeAndALaterMakerReplaces) {
    game::SceneCatalogue scenes;
    scenes.add("UI/Test/panel", [] { return std::make_unique<eng::Node>("First"); });
    scenes.add("UI/Test/panel", [] { return std::make_unique<eng::Node>("Second"); });
    auto a = scenes.instantiate("UI/Test/panel");
    auto b = scenes.instantiate("UI/Test/panel");
    // Stops the test here on a null scene, before a->name() would dereference it.
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->name(), "Second");
}

TEST(SceneCatalogue, AnUnknownPathGivesNothingAndSaysWhich) {
    eng::ConsoleCapture console;
    game::SceneCatalogue scenes;
    EXPECT_FALSE(scenes.has("UI/Test/missing"));
    EXPECT_EQ(scenes.instantiate("UI/Test/missing"), nullptr);
    EXPECT_TRUE(console.contains("UI/Test/missing"));
}

}  // namespace
