/*
 * Builds the factory preset list. Each preset has a name, a category, a flat list of parameter id
 * and value pairs, and an optional description. The helpers turn a zero-based band index into
 * parameter ids and produce the pairs for a band's filter, its dynamic settings or the output
 * gain. joinPresetValues then concatenates these lists in the order given, so each preset's values
 * follow the order its table lists them.
 */
#include "equalizer/engine/FactoryPresets.h"

#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/ParameterLayout.h"

#include <initializer_list>

namespace quirn
{
namespace
{
using kalvo::PresetValue;
using Values = std::vector<PresetValue>;

// The band types read as plain names in the preset tables.
using namespace FilterType;

// Slope indices of the band "slope" choice.
constexpr int slope12 = 1, slope24 = 3, slope36 = 5, slope96 = 8;

// band is zero-based and the id is one-based. For example, band 0 with suffix "freq" gives
// "b1_freq", and band 3 with "type" gives "b4_type".
juce::String bandId (int band, const char* suffix)
{
    return "b" + juce::String (band + 1) + "_" + suffix;
}

// Turns the band on (1.0) and stores the type and slope choice indices as floats. slope is a
// choice index, not dB per octave: slope24 is index 3, and slope96 (index 8) is the 96 dB/oct that
// the Rumble Cut text names. Cut types still get a gain pair, passed as 0.
Values bandPresetValues (int band, int type, float frequency, float gain, float q, int slope)
{
    return { { bandId (band, "on"), 1.0f },
             { bandId (band, "type"), static_cast<float> (type) },
             { bandId (band, "freq"), frequency },
             { bandId (band, "gain"), gain },
             { bandId (band, "q"), q },
             { bandId (band, "slope"), static_cast<float> (slope) } };
}

// Range comes before threshold. For example, dynamicPresetValues (0, -8, -24) gives b1_dyn = -8
// and b1_thr = -24. A negative range lowers the band by up to 8 dB once its level passes -24 dB.
// These pairs add to a band's filter pairs and do not turn the band on.
Values dynamicPresetValues (int band, float range, float threshold)
{
    return { { bandId (band, "dyn"), range }, { bandId (band, "thr"), threshold } };
}

// A single pair for the output gain parameter, with the value in dB.
Values outputPresetValue (float gainDb)
{
    return { { outputId, gainDb } };
}

// Appends the lists in the order given and keeps every pair, so a repeated id appears twice. For
// example, Dynamic Low End yields band 0's six filter pairs, then b1_dyn and b1_thr, then band 1's
// six pairs.
Values joinPresetValues (std::initializer_list<Values> lists)
{
    Values joined;
    for (const auto& list : lists)
        joined.insert (joined.end(), list.begin(), list.end());
    return joined;
}
} // namespace

// Each entry is name, category, values, then description; an entry written {} has an empty
// description.
std::vector<kalvo::FactoryPreset> makeFactoryPresets()
{
    // Presets use bands from b1 upward with no gaps. Dynamic presets place the dynamic pairs right
    // after the filter pairs of the same band, and the output gain, where present, comes last.
    return {
        { "Vocal Presence", "Vocals",
          joinPresetValues ({ bandPresetValues (0, lowCut, 90.0f, 0.0f, 0.7f, slope24),
                              bandPresetValues (1, bell, 300.0f, -2.5f, 1.2f, slope12),
                              bandPresetValues (2, bell, 3200.0f, 2.5f, 0.9f, slope12),
                              bandPresetValues (3, highShelf, 10000.0f, 3.0f, 0.7f, slope12) }),
          {} },
        { "De-Mud", "Mix",
          joinPresetValues ({ bandPresetValues (0, bell, 250.0f, -4.0f, 1.4f, slope12),
                              bandPresetValues (1, bell, 500.0f, -2.0f, 2.0f, slope12),
                              outputPresetValue (1.0f) }),
          {} },
        { "Air Lift", "Mix",
          joinPresetValues ({ bandPresetValues (0, highShelf, 12000.0f, 3.5f, 0.6f, slope12) }),
          {} },
        { "Warm Master", "Mastering",
          joinPresetValues ({ bandPresetValues (0, lowShelf, 80.0f, 1.2f, 0.7f, slope12),
                              bandPresetValues (1, bell, 3500.0f, -0.8f, 0.8f, slope12),
                              bandPresetValues (2, highShelf, 12000.0f, 1.5f, 0.6f, slope12) }),
          "A gentle, polished tilt for a finished mix: a touch more low end, a little less 3.5 kHz bite, "
          "a touch more air. All moves are 1.5 dB or less." },
        { "Master Smile", "Mastering",
          joinPresetValues ({ bandPresetValues (0, lowCut, 25.0f, 0.0f, 0.7f, slope36),
                              bandPresetValues (1, lowShelf, 80.0f, 1.5f, 0.7f, slope12),
                              bandPresetValues (2, bell, 600.0f, -1.2f, 0.8f, slope12),
                              bandPresetValues (3, highShelf, 12000.0f, 2.0f, 0.6f, slope12) }),
          "A subtle smile curve for a finished mix: more low end and air, a little less in the middle (600 Hz). "
          "Low cut at 25 Hz removes sub rumble." },
        { "Rumble Cut", "Mix",
          joinPresetValues ({ bandPresetValues (0, lowCut, 40.0f, 0.0f, 0.7f, slope96) }),
          "Only a very steep low cut at 40 Hz (96 dB/oct): cleans up rumble and DC without changing the sound above it." },
        { "Kick Shape", "Drums",
          joinPresetValues ({ bandPresetValues (0, lowCut, 30.0f, 0.0f, 0.7f, slope36),
                              bandPresetValues (1, bell, 60.0f, 3.0f, 1.5f, slope12),
                              bandPresetValues (2, bell, 350.0f, -5.0f, 2.0f, slope12),
                              bandPresetValues (3, bell, 4000.0f, 3.0f, 1.2f, slope12),
                              outputPresetValue (-1.0f) }),
          {} },
        { "Snare Crack EQ", "Drums",
          joinPresetValues ({ bandPresetValues (0, lowCut, 80.0f, 0.0f, 0.7f, slope24),
                              bandPresetValues (1, bell, 200.0f, 2.0f, 1.0f, slope12),
                              bandPresetValues (2, bell, 900.0f, -3.0f, 2.5f, slope12),
                              bandPresetValues (3, bell, 5000.0f, 3.5f, 1.0f, slope12),
                              outputPresetValue (-1.0f) }),
          {} },
        { "Bass Tighten", "Bass",
          joinPresetValues ({ bandPresetValues (0, lowCut, 35.0f, 0.0f, 0.7f, slope24),
                              bandPresetValues (1, lowShelf, 100.0f, 2.0f, 0.7f, slope12),
                              bandPresetValues (2, bell, 250.0f, -3.0f, 1.5f, slope12) }),
          {} },
        { "Dynamic Low End", "Bass",
          joinPresetValues ({ bandPresetValues (0, lowShelf, 120.0f, 0.0f, 0.7f, slope12),
                              dynamicPresetValues (0, -8.0f, -24.0f),
                              bandPresetValues (1, lowCut, 28.0f, 0.0f, 0.7f, slope24) }),
          "Pulls the low end down by up to 8 dB only when the bass gets loud (above about -24 dB at the band). "
          "Quiet notes pass untouched; very quiet tracks will not trigger it." },
        { "Acoustic Guitar", "Guitar",
          joinPresetValues ({ bandPresetValues (0, lowCut, 80.0f, 0.0f, 0.7f, slope24),
                              bandPresetValues (1, bell, 200.0f, -2.5f, 1.2f, slope12),
                              bandPresetValues (2, bell, 3000.0f, 2.0f, 0.9f, slope12),
                              bandPresetValues (3, highShelf, 10000.0f, 2.5f, 0.7f, slope12) }),
          "Cleans up an acoustic guitar: low cut at 80 Hz, less boxy boom at 200 Hz, a little pick definition at 3 kHz "
          "and sparkle above 10 kHz." },
        { "Electric Cut-Through", "Guitar",
          joinPresetValues ({ bandPresetValues (0, lowCut, 90.0f, 0.0f, 0.7f, slope24),
                              bandPresetValues (1, bell, 400.0f, -2.0f, 1.2f, slope12),
                              bandPresetValues (2, bell, 2500.0f, 2.5f, 1.0f, slope12),
                              bandPresetValues (3, highCut, 11000.0f, 0.0f, 0.7f, slope24) }),
          "Helps an electric guitar stand out of a dense mix: less 400 Hz mud, more 2.5 kHz bite, low cut at 90 Hz, "
          "high cut at 11 kHz to hide fizz." },
        { "Vocal De-Harsh", "Vocals",
          joinPresetValues ({ bandPresetValues (0, bell, 3500.0f, 0.0f, 2.0f, slope12),
                              dynamicPresetValues (0, -6.0f, -32.0f),
                              bandPresetValues (1, bell, 7000.0f, 0.0f, 2.5f, slope12),
                              dynamicPresetValues (1, -4.0f, -36.0f),
                              bandPresetValues (2, lowCut, 90.0f, 0.0f, 0.7f, slope24) }),
          {} },
        { "Telephone", "Creative",
          joinPresetValues ({ bandPresetValues (0, lowCut, 400.0f, 0.0f, 0.9f, slope24),
                              bandPresetValues (1, highCut, 3000.0f, 0.0f, 0.9f, slope24),
                              bandPresetValues (2, bell, 1500.0f, 6.0f, 1.0f, slope12),
                              outputPresetValue (2.0f) }),
          {} },
    };
}

} // namespace quirn
