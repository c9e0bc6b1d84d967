/*
 * Checks that softwareRendererSwitchTarget returns the index of the engine named exactly "Software
 * Renderer" only when it is offered and is not the current engine, and -1 otherwise. It also
 * checks that switching and restoring with a null peer return quietly.
 */
#include "framework/interface/RendererSwitch.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
// One row: the engine names a peer offers, the index of the current engine, and the index the
// switch should target, or -1.
struct SwitchCase
{
    const char* name;
    juce::StringArray engines;
    int current;
    int expected;
};

class SoftwareRendererTarget : public ::testing::TestWithParam<SwitchCase> {};

TEST_P (SoftwareRendererTarget, SwitchesOnlyToAnOfferedOtherEngine)
{
    const auto& c = GetParam();
    EXPECT_EQ (softwareRendererSwitchTarget (c.engines, c.current), c.expected)
        << c.engines.joinIntoString (", ") << " with engine " << c.current << " current";
}

INSTANTIATE_TEST_SUITE_P (
    Engines, SoftwareRendererTarget,
    ::testing::Values (SwitchCase { "from_accelerated", { "Software Renderer", "Direct2D" }, 1, 0 },
                       SwitchCase { "listed_second", { "Direct2D", "Software Renderer" }, 0, 1 },
                       SwitchCase { "already_software", { "Software Renderer", "Direct2D" }, 0, -1 },
                       SwitchCase { "only_software", { "Software Renderer" }, 0, -1 },
                       SwitchCase { "not_offered", { "Direct2D" }, 0, -1 },
                       SwitchCase { "name_is_case_sensitive", { "software renderer", "Direct2D" }, 1, -1 }),
    test::RowName());

// The restoreRenderer call has no result to check; the test passes as long as a null peer is
// accepted without crashing.
TEST (RendererSwitch, WithoutAPeerNothingChanges)
{
    EXPECT_EQ (switchToSoftwareRenderer (nullptr), -1);
    restoreRenderer (nullptr, 1);
}
}
}
