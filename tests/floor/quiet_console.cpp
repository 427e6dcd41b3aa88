// The floor tests provoke many error lines on purpose; they are checked through captures, so
// keep them off the terminal.
#include <gtest/gtest.h>

#include "engine/console.hpp"

namespace {

class QuietConsole : public ::testing::Environment {
public:
    void SetUp() override { eng::set_console_quiet(true); }
    void TearDown() override { eng::set_console_quiet(false); }
};

[[maybe_unused]] ::testing::Environment* const quiet = ::testing::AddGlobalTestEnvironment(new QuietConsole);

}  // namespace
