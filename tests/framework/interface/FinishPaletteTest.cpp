/*
 * Pins all 14 ARGB colours of both finish palettes, index by index, and the integer values of the
 * two Finish enumerators.
 */
#include "framework/interface/FinishPalette.h"

#include <gtest/gtest.h>

namespace kalvo::vesk
{
namespace
{
TEST (FinishPalette, ColoursOfBothFinishes)
{
    const juce::uint32 black[] { 0xff18181b, 0xff0a0a0c, 0xff111114, 0xffe8eaf0, 0xffd6d8de, 0xffcbcbd0, 0xff4d4d52,
                                 0xff1b1b1e, 0xff070709, 0xff8c8c92, 0xff36363c, 0xff0c0c0e, 0xff070709, 0xff141416 };
    const juce::uint32 purple[] { 0xff201940, 0xff120e26, 0xff191334, 0xffded2ff, 0xffaac3ff, 0xffc4b8f2, 0xff4b3f86,
                                  0xff1a1533, 0xff07060d, 0xff8d84b3, 0xff3a3360, 0xff0d0b18, 0xff07060f, 0xff141127 };
    // 14 is the length of both expected tables, so indices 0 to 13 of each palette are checked.
    for (size_t i = 0; i < 14; ++i)
    {
        EXPECT_EQ (finishPalette (Finish::Black)[i].getARGB(), black[i]) << "Black index " << i;
        EXPECT_EQ (finishPalette (Finish::Purple)[i].getARGB(), purple[i]) << "Purple index " << i;
    }
    EXPECT_EQ ((int) Finish::Black, 0);
    EXPECT_EQ ((int) Finish::Purple, 1);
}
}
}
