/*
 * Decides whether a band of the given type and slope index has an editable Q: bell, notch and
 * band-pass types always do, shelves and cuts depend on their slope, and any other type does not.
 */
#include "equalizer/editor/BandShape.h"

#include "equalizer/engine/FilterSettings.h"

#include <algorithm>

namespace quirn
{
bool hasQ (int type, int slopeIndex)
{
    switch (type)
    {
        case FilterType::bell:
        case FilterType::notch:
        case FilterType::bandPass:
            return true;
        // A negative slope index gives no Q, and an index above 8 is read as 8 before it is
        // converted to dB per octave.
        case FilterType::lowShelf:
        case FilterType::highShelf:
        case FilterType::lowCut:
        case FilterType::highCut:
            // A first-order section has no resonance to shape.
            return slopeIndex >= 0 && slopeDbPerOctave (std::min (slopeIndex, 8)) > 6;
        default:
            return false;
    }
}
}
