/*
 * Checks the fixed-capacity coefficient container. resetCoefficientSet must set the count to zero
 * and return every slot to a pass-through section (b0 = 1, everything else 0). addSection must
 * append in order and quietly drop appends once the set is full; the second test hard-codes that
 * limit as 8.
 */
#include <gtest/gtest.h>

#include "equalizer/engine/CoefficientSet.h"

namespace quirn
{
namespace
{

// Each failure carries the slot index, so a loop over all slots shows which one kept stale
// coefficients.
void expectUnity (const BiquadSection& section, int index)
{
    EXPECT_EQ (section.b0, 1.0) << "section " << index << " b0 after reset";
    EXPECT_EQ (section.b1, 0.0) << "section " << index << " b1 after reset";
    EXPECT_EQ (section.b2, 0.0) << "section " << index << " b2 after reset";
    EXPECT_EQ (section.a1, 0.0) << "section " << index << " a1 after reset";
    EXPECT_EQ (section.a2, 0.0) << "section " << index << " a2 after reset";
}

TEST (CoefficientSet, ResetMakesEverySectionUnityAndEmptiesTheSet)
{
    CoefficientSet set;
    // Non-unity values in every slot mean each later expectation can only pass if reset really
    // rewrote that slot.
    for (int i = 0; i < CoefficientSet::maxSections; ++i)
        addSection (set, { 2.0, 3.0, 4.0, 0.5, 0.25 });

    resetCoefficientSet (set);

    EXPECT_EQ (set.count, 0) << "count after reset";
    for (int i = 0; i < CoefficientSet::maxSections; ++i)
        expectUnity (set.sections[i], i);
}

TEST (CoefficientSet, AddSectionAppendsInOrderAndDropsTheNinth)
{
    CoefficientSet set;
    resetCoefficientSet (set);

    // Appends one more section than the capacity. b0 carries the append index, so both the order
    // and the dropped extra can be read back.
    for (int i = 0; i < CoefficientSet::maxSections + 1; ++i)
        addSection (set, { double (i), 0.0, 0.0, 0.0, 0.0 });

    EXPECT_EQ (set.count, 8) << "a ninth section must be dropped";
    for (int i = 0; i < CoefficientSet::maxSections; ++i)
        EXPECT_EQ (set.sections[i].b0, double (i)) << "section " << i << " must hold the " << i << "th appended";
}

} // namespace
} // namespace quirn
