/*
 * Builds the header's line icons as open paths on a 24 x 24 grid, made of straight polylines, with
 * the undo hook adding two cubic curves. The paths are meant to be stroked and scaled by the
 * caller. The redo icon is the undo path mirrored across the grid's vertical centre line.
 */
#include "framework/interface/HeaderIcons.h"

#include <initializer_list>

namespace kalvo
{
namespace
{
void addPolyline (juce::Path& path, std::initializer_list<juce::Point<float>> points)
{
    // The first point is read unchecked, so the list must not be empty; every call here passes two
    // or more. Each call starts a new subpath, so several calls on one path give separate strokes.
    auto point = points.begin();
    path.startNewSubPath (*point);
    while (++point != points.end())
        path.lineTo (*point);
}

juce::Path polyline (std::initializer_list<juce::Point<float>> points)
{
    juce::Path path;
    addPolyline (path, points);
    return path;
}
}

juce::Path makeChevronLeftIcon()
{
    return polyline ({ { 15, 5 }, { 8, 12 }, { 15, 19 } });
}

juce::Path makeChevronRightIcon()
{
    return polyline ({ { 9, 5 }, { 16, 12 }, { 9, 19 } });
}

juce::Path makeChevronDownIcon()
{
    return polyline ({ { 6, 9 }, { 12, 15 }, { 18, 9 } });
}

juce::Path makeSaveIcon()
{
    auto icon = polyline ({ { 12, 4 }, { 12, 15 } });
    addPolyline (icon, { { 7.5f, 10.5f }, { 12, 15 }, { 16.5f, 10.5f } });
    addPolyline (icon, { { 4.5f, 15.5f }, { 4.5f, 19.5f }, { 19.5f, 19.5f }, { 19.5f, 15.5f } });
    return icon;
}

juce::Path makeUndoIcon()
{
    auto icon = polyline ({ { 9, 5 }, { 4, 10 }, { 9, 15 } });
    addPolyline (icon, { { 4, 10 }, { 14, 10 } });
    // The curve continues from (14, 10), the end of the bar added just before, swings out to x
    // 20.5 and comes back to (14, 20), then a short tail runs left to (11, 20).
    icon.cubicTo (18.0f, 10.0f, 20.5f, 12.5f, 20.5f, 15.0f);
    icon.cubicTo (20.5f, 17.5f, 18.0f, 20.0f, 14.0f, 20.0f);
    icon.lineTo (11.0f, 20.0f);
    return icon;
}

juce::Path makeRedoIcon()
{
    auto icon = makeUndoIcon();
    // Scaling x by -1 and then shifting by 24 maps x to 24 - x, so the arrow tip at (4, 10) lands
    // at (20, 10) and the hook opens the other way.
    icon.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (24.0f, 0.0f));
    return icon;
}

juce::Path makeArrowRightIcon()
{
    auto icon = polyline ({ { 4, 12 }, { 19, 12 } });
    addPolyline (icon, { { 14, 7 }, { 19, 12 }, { 14, 17 } });
    return icon;
}

juce::Path makeSettingsIcon()
{
    juce::Path icon;
    for (const auto y : { 7.0f, 12.0f, 17.0f })
        addPolyline (icon, { { 4, y }, { 20, y } });
    for (const auto knob : { juce::Point<float> (15, 7), juce::Point<float> (8, 12), juce::Point<float> (13, 17) })
        icon.addEllipse (knob.x - 2.0f, knob.y - 2.0f, 4.0f, 4.0f);
    return icon;
}
}
