/*
 * Pins the text of displayRangeProperty, the state key that stores the display range.
 */
#include "equalizer/editor/DisplayRange.h"

#include <gtest/gtest.h>

namespace quirn
{
namespace
{
TEST (DisplayRange, PropertyIsNamedEqDisplayRange)
{
    EXPECT_EQ (displayRangeProperty.toString(), juce::String ("eqDisplayRange"));
    EXPECT_EQ (displayRangeProperty, juce::Identifier ("eqDisplayRange"));
}
}
}
