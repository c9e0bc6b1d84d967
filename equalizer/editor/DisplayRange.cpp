#include "equalizer/editor/DisplayRange.h"

namespace quirn
{
const juce::Identifier displayRangeProperty { "eqDisplayRange" };
}
