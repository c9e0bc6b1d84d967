/*
 * Builds two icon paths on a 24-unit grid. The cross and the headband arch are open subpaths that
 * show only when stroked; the ear cups are closed rounded rectangles.
 */
#include "equalizer/editor/EditorIcons.h"

namespace quirn
{
juce::Path makeRemoveIcon()
{
    juce::Path icon;
    icon.startNewSubPath (7.0f, 7.0f);
    icon.lineTo (17.0f, 17.0f);
    icon.startNewSubPath (17.0f, 7.0f);
    icon.lineTo (7.0f, 17.0f);
    return icon;
}

juce::Path makeListenIcon()
{
    juce::Path icon;
    icon.startNewSubPath (4.5f, 16.0f);
    icon.lineTo (4.5f, 12.5f);
    icon.cubicTo (4.5f, 8.0f, 7.8f, 4.5f, 12.0f, 4.5f);
    icon.cubicTo (16.2f, 4.5f, 19.5f, 8.0f, 19.5f, 12.5f);
    icon.lineTo (19.5f, 16.0f);
    // Each cup overlaps an arch end, which stops at y 16 inside the cup's span of 13.5 to 20.
    icon.addRoundedRectangle (3.5f, 13.5f, 4.5f, 6.5f, 1.5f);
    icon.addRoundedRectangle (16.0f, 13.5f, 4.5f, 6.5f, 1.5f);
    return icon;
}
}
