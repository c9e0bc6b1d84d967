/*
 * Checks the geometry of the two editor icon paths. The remove icon's bounds are checked, and its
 * strokes are counted by walking the path with an iterator. The listen icon's bounds are checked,
 * and hit tests show each ear cup is filled while the gap between them is not.
 */
#include "equalizer/editor/EditorIcons.h"

#include <gtest/gtest.h>

namespace quirn
{
namespace
{
TEST (EditorIcons, RemoveIconIsTwoDiagonalsFrom7To17)
{
    const auto icon = makeRemoveIcon();
    EXPECT_EQ (icon.getBounds(), juce::Rectangle<float> (7.0f, 7.0f, 10.0f, 10.0f));
    juce::Path::Iterator it (icon);
    int subPaths = 0;
    // Each startNewSubPath element begins one stroke, so this counts separate lines; a single
    // connected X would count one.
    while (it.next())
        subPaths += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    EXPECT_EQ (subPaths, 2) << "the X is two separate strokes";
}

TEST (EditorIcons, ListenIconSpansTheArchAndBothEarCups)
{
    const auto icon = makeListenIcon();
    const auto bounds = icon.getBounds();
    EXPECT_FLOAT_EQ (bounds.getX(), 3.5f);
    EXPECT_FLOAT_EQ (bounds.getY(), 4.5f) << "top of the headband arch";
    EXPECT_FLOAT_EQ (bounds.getRight(), 20.5f);
    EXPECT_FLOAT_EQ (bounds.getBottom(), 20.0f) << "bottom of the ear cups";
    EXPECT_TRUE (icon.contains (5.75f, 16.75f)) << "left ear cup is a closed shape";
    EXPECT_TRUE (icon.contains (18.25f, 16.75f)) << "right ear cup is a closed shape";
    EXPECT_FALSE (icon.contains (12.0f, 16.75f)) << "nothing between the ear cups";
}
}
}
