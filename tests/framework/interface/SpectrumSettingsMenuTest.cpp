/*
 * Tests the popup menu built by createSpectrumSettingsMenu against the shared object returned by
 * spectrumSettings(). The helpers flatten a menu into text and tick lines, run an item's action by
 * its text, and read a tick back from a freshly built menu. Every check therefore sees the state
 * that the previous action wrote. The fixture resets the shared settings before and after each
 * test so that no test inherits another's choices.
 */
#include "framework/interface/SpectrumSettings.h"
#include "framework/interface/SpectrumSettingsMenu.h"

#include <gtest/gtest.h>

#include <functional>

namespace kalvo
{
namespace
{
struct MenuLine
{
    juce::String text; // empty for a separator
    bool ticked = false;
};

// Separators become empty text, so the expected tables can mark them with "".
std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        lines.push_back ({ it.getItem().isSeparator ? juce::String() : it.getItem().text, it.getItem().isTicked });
    return lines;
}

// A new menu is built with both feeds on every call, so the item list is always the full one.
// ASSERT_TRUE and FAIL inside a void helper end only the helper: the test is marked failed, but
// the caller keeps running.
void choose (const juce::String& text)
{
    auto menu = createSpectrumSettingsMenu (true, true);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
        {
            ASSERT_TRUE (it.getItem().action != nullptr) << text;
            it.getItem().action();
            return;
        }
    FAIL() << "no item \"" << text << "\"";
}

// Returns false both for an unticked item and for an item that does not exist, so callers cannot
// tell those cases apart.
bool isTicked (const juce::String& text)
{
    for (const auto& line : linesOf (createSpectrumSettingsMenu (true, true)))
        if (line.text == text)
            return line.ticked;
    return false;
}

class SpectrumSettingsMenuTest : public ::testing::Test
{
protected:
    // Resetting in both SetUp and TearDown keeps the global settings at their defaults for tests
    // outside this fixture as well.
    void SetUp() override { spectrumSettings().reset(); }
    void TearDown() override { spectrumSettings().reset(); }
};

TEST_F (SpectrumSettingsMenuTest, ItemsAndDefaultTicks)
{
    // The table lists 21 lines in order: four mode items, Freeze and three speeds, four ranges,
    // four slopes, and Reset, with empty text marking separators. Only the defaults (pre + post,
    // medium, default range, 4.5 dB/oct) start ticked.
    const std::vector<std::pair<const char*, bool>> expected {
        { "Show pre + post", true }, { "Show post only", false }, { "Show pre only", false }, { "Off", false }, { "", false },
        { "Freeze", false }, { "Speed: slow", false }, { "Speed: medium (default)", true }, { "Speed: fast", false },
        { "", false }, { "Range: default", true }, { "Range: 60 dB", false }, { "Range: 90 dB", false },
        { "Range: 120 dB", false }, { "", false }, { "Slope: 0 dB/oct", false }, { "Slope: 3 dB/oct", false },
        { "Slope: 4.5 dB/oct (default)", true }, { "Slope: 6 dB/oct", false }, { "", false }, { "Reset analyzer", false }
    };
    const auto lines = linesOf (createSpectrumSettingsMenu (true, true));
    ASSERT_EQ (lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ (lines[i].text, juce::String (expected[i].first)) << "line " << i;
        EXPECT_EQ (lines[i].ticked, expected[i].second) << "tick of \"" << expected[i].first << "\"";
    }
}

TEST_F (SpectrumSettingsMenuTest, OneFeedOffersShowAndOff)
{
    // With only one feed, the four mode items collapse to Show and Off, and Show is ticked by
    // default.
    for (const auto& [hasPre, hasPost] : { std::pair { true, false }, std::pair { false, true } })
    {
        const auto lines = linesOf (createSpectrumSettingsMenu (hasPre, hasPost));
        ASSERT_GE (lines.size(), 3u);
        EXPECT_EQ (lines[0].text, "Show");
        EXPECT_TRUE (lines[0].ticked);
        EXPECT_EQ (lines[1].text, "Off");
        EXPECT_EQ (lines[2].text, "") << "separator after the mode items";
    }
}

TEST_F (SpectrumSettingsMenuTest, EachItemWritesItsSettingAndIsTickedAfterwards)
{
    auto& s = spectrumSettings();
    struct Row
    {
        const char* item;
        std::function<bool()> applied;
    };
    // Within each group the default item comes last. Choosing it then moves the setting back from
    // a different value; chosen first, it would find the setting already there and prove nothing.
    const Row rows[] {
        { "Show post only", [&] { return s.analyzerMode == 1; } },
        { "Show pre only", [&] { return s.analyzerMode == 2; } },
        { "Off", [&] { return s.analyzerMode == 3; } },
        { "Show pre + post", [&] { return s.analyzerMode == 0; } },
        { "Freeze", [&] { return s.analyzerFreeze.load(); } },
        { "Speed: slow", [&] { return s.analyzerSpeed == 0; } },
        { "Speed: fast", [&] { return s.analyzerSpeed == 2; } },
        { "Speed: medium (default)", [&] { return s.analyzerSpeed == 1; } },
        { "Range: 60 dB", [&] { return s.analyzerRange == 60.0f; } },
        { "Range: 90 dB", [&] { return s.analyzerRange == 90.0f; } },
        { "Range: 120 dB", [&] { return s.analyzerRange == 120.0f; } },
        { "Range: default", [&] { return s.analyzerRange == 0.0f; } },
        { "Slope: 0 dB/oct", [&] { return s.analyzerSlope == 0.0f; } },
        { "Slope: 3 dB/oct", [&] { return s.analyzerSlope == 3.0f; } },
        { "Slope: 6 dB/oct", [&] { return s.analyzerSlope == 6.0f; } },
        { "Slope: 4.5 dB/oct (default)", [&] { return s.analyzerSlope == 4.5f; } },
    };
    for (const auto& row : rows)
    {
        choose (row.item);
        EXPECT_TRUE (row.applied()) << "setting after choosing \"" << row.item << "\"";
        EXPECT_TRUE (isTicked (row.item)) << "tick of \"" << row.item << "\" after choosing it";
    }
    // Freeze was already chosen once in the loop, so a second choice must clear it; the item
    // toggles rather than sets.
    choose ("Freeze");
    EXPECT_FALSE (s.analyzerFreeze.load()) << "\"Freeze\" chosen twice";
}

TEST_F (SpectrumSettingsMenuTest, SlopeTickToleratesRounding)
{
    // 3.005 still ticks the 3 dB/oct item while 3.02 does not, so the tick's tolerance lies
    // between 0.005 and 0.02.
    spectrumSettings().analyzerSlope = 3.005f;
    EXPECT_TRUE (isTicked ("Slope: 3 dB/oct"));
    spectrumSettings().analyzerSlope = 3.02f;
    EXPECT_FALSE (isTicked ("Slope: 3 dB/oct"));
}

TEST_F (SpectrumSettingsMenuTest, ResetRestoresTheInitialSettings)
{
    // Every group is moved away from its default first, so the reset has something to undo in each
    // one.
    for (const auto* item : { "Off", "Freeze", "Speed: fast", "Range: 90 dB", "Slope: 0 dB/oct" })
        choose (item);
    choose ("Reset analyzer");
    const auto& s = spectrumSettings();
    EXPECT_EQ (s.analyzerMode, 0);
    EXPECT_FALSE (s.analyzerFreeze.load());
    EXPECT_EQ (s.analyzerSpeed, 1);
    EXPECT_EQ (s.analyzerRange, 0.0f);
    EXPECT_EQ (s.analyzerSlope, 4.5f);
    // Reset is a one-shot action and never shows a tick.
    EXPECT_FALSE (isTicked ("Reset analyzer"));
}
}
}
