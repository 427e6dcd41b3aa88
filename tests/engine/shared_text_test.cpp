#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/shared_text.hpp"

using eng::SharedText;

// Copies share the text; giving one copy a new text leaves the others as they were, and the text
// reads, compares and formats like the std::string it stands in for.
TEST(SharedText, CopiesShareUntilOneIsGivenANewText) {
    SharedText original = std::string("item_caltrops_name");
    SharedText copy = original;
    EXPECT_EQ(&copy.str(), &original.str());

    copy = "item_iron_fan_name";
    EXPECT_EQ(original, "item_caltrops_name");
    EXPECT_EQ(copy, std::string("item_iron_fan_name"));
    EXPECT_FALSE(copy == original);

    const std::string& as_string = original;
    EXPECT_EQ(as_string, "item_caltrops_name");
    EXPECT_EQ(fmt::format("[{}]", original), "[item_caltrops_name]");

    const SharedText blank;
    EXPECT_TRUE(blank.empty());
    EXPECT_EQ(blank, SharedText(std::string()));
    EXPECT_EQ(blank.str(), "");
}
