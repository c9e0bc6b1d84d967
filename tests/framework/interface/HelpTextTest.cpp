/*
 * Checks that setHelp stores one text both as the "kalvoHelp" property and as the accessibility
 * description, and that getHelp reads it back. With no help ever set, or with an empty text set,
 * both read empty.
 */
#include "framework/interface/HelpText.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
TEST (HelpText, SetsThePropertyAndTheAccessibilityDescription)
{
    juce::Component control;
    setHelp (control, "Gain: boost or cut of the band");
    EXPECT_EQ (control.getProperties()["kalvoHelp"].toString(), "Gain: boost or cut of the band");
    EXPECT_EQ (control.getDescription(), "Gain: boost or cut of the band");
    EXPECT_EQ (getHelp (control), "Gain: boost or cut of the band");
}

TEST (HelpText, ANewTextReplacesTheOldOneAndAMissingTextReadsEmpty)
{
    juce::Component control;
    EXPECT_TRUE (getHelp (control).isEmpty()) << "no help before setHelp";
    setHelp (control, "first");
    // An empty text must clear the earlier "first", not be skipped as no change.
    setHelp (control, "");
    EXPECT_TRUE (getHelp (control).isEmpty()) << "an empty text clears the help";
    EXPECT_TRUE (control.getDescription().isEmpty()) << "and the description";
}
}
}
