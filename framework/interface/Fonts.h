#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kalvo
{
/** Roboto Condensed Medium (0) or Bold (1); the index is clamped. */
juce::Typeface::Ptr condensedTypeface (int index);

/** Values, readouts, captions and scale labels: Roboto Condensed, Bold above weight 3, slightly tracked.
    Its default figures already share one width, which is what tabular asks for. */
juce::Font condensedFont (float height, int weight, bool tabular);

/** Menus, dialogs, tooltips and buttons: Inter Regular to Bold by weight 0 to 3, at least 12.5 high. */
juce::Font interFont (float height, int weight);

/** Running text. */
juce::Font textFont (float height, int weight);

/** Numbers and readouts: small sizes raised, tabular Roboto Condensed. */
juce::Font valueFont (float height, int weight);

/** Sedgwick Ave Regular, or its Display cut. */
juce::Font handwritingFont (float height, bool display);
}
