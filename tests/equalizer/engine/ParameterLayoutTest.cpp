/*
 * Checks the parameter layout that QuirnProcessor exposes. This covers the order, IDs, names and
 * version hints of 16 bands of 15 parameters followed by three globals. It also checks the
 * grouping by band, the shared defaults, the log spread of default frequencies, the ranges and
 * their mid points, text display and parsing, the Auto position of the attack and release times,
 * and the choice lists. The fixture owns one processor, and its helpers move between real values
 * and text through each parameter's normalised 0-to-1 value.
 */
#include "equalizer/engine/BandParameters.h"
#include "equalizer/engine/ParameterLayout.h"
#include "equalizer/engine/QuirnProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class ParameterLayout : public ::testing::Test
{
protected:
    // A missing id throws with its name, so the test fails with a message instead of dereferencing
    // null.
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* found = processor.parameters.getParameter (id);
        if (found == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *found;
    }

    // Text is parsed to a normalised value by getValueForText, then mapped to the real range.
    float realValueForText (const juce::String& id, const juce::String& text)
    {
        auto& target = parameter (id);
        return target.convertFrom0to1 (target.getValueForText (text));
    }

    // The real value is normalised first, because getText takes a 0-to-1 value. A length of 0
    // passes no length limit.
    juce::String textForRealValue (const juce::String& id, float value)
    {
        auto& target = parameter (id);
        return target.getText (target.convertTo0to1 (value), 0);
    }

    quirn::QuirnProcessor processor;
};

// The display names are listed in the same field order as bandParameterSuffixes.
const char* const bandParameterNames[] = { "On", "Type", "Frequency", "Gain", "Q",
                                           "Slope", "Stereo", "Dynamic Range", "Threshold", "Bypass",
                                           "Dynamic Ratio", "Dynamic Mode", "Dynamic Attack", "Dynamic Release", "Bell Slope" };

TEST_F (ParameterLayout, ListsSixteenBandsOfFifteenThenTheThreeGlobals)
{
    const auto& all = processor.getParameters();
    // 16 bands × 15 parameters + 3 globals = 243, and the framework adds its own bypass to make
    // 244.
    ASSERT_EQ (all.size(), 244) << "the layout's 243 and the framework's bypass";
    for (int slot = 0; slot < quirn::numBands; ++slot)
    {
        for (int field = 0; field < 15; ++field)
        {
            // Band parameters sit at slot * 15 + field. For example, band 2's "Gain" (field 3) is
            // at index 18.
            const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (all[slot * 15 + field]);
            ASSERT_NE (withId, nullptr);
            const auto expectedId = "b" + juce::String (slot + 1) + "_" + quirn::bandParameterSuffixes[(size_t) field];
            EXPECT_EQ (withId->getParameterID(), expectedId) << "position " << slot * 15 + field;
            EXPECT_EQ (withId->getName (100), "Band " + juce::String (slot + 1) + " " + bandParameterNames[field]);
            EXPECT_EQ (withId->getVersionHint(), 1) << expectedId;
        }
    }
    const std::pair<juce::String, juce::String> globals[] = { { "output", "Output" },
                                                              { "gainScale", "Gain Scale" },
                                                              { "autoGain", "Auto Gain" } };
    for (int index = 0; index < 3; ++index)
    {
        // The globals follow the bands at indexes 240 to 242.
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (all[240 + index]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), globals[index].first);
        EXPECT_EQ (withId->getName (100), globals[index].second);
    }
    EXPECT_EQ (quirn::outputId, "output");
    EXPECT_EQ (quirn::gainScaleId, "gainScale");
    EXPECT_EQ (quirn::autoGainId, "autoGain");
}

TEST_F (ParameterLayout, GroupsEachBandUnderItsOwnName)
{
    // With false, getSubgroups returns only the top-level groups, one per band.
    const auto groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), quirn::numBands);
    for (int slot = 0; slot < quirn::numBands; ++slot)
    {
        const auto number = juce::String (slot + 1);
        EXPECT_EQ (groups[slot]->getID(), "band" + number);
        EXPECT_EQ (groups[slot]->getName(), "Band " + number);
        EXPECT_EQ (groups[slot]->getSeparator(), "|");
        const auto members = groups[slot]->getParameters (false);
        ASSERT_EQ (members.size(), 15);
        EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (members[0])->getParameterID(), "b" + number + "_on");
    }
    // The top level holds only the three globals and the framework bypass, so 4 parameters.
    EXPECT_EQ (processor.getParameterTree().getParameters (false).size(), 4) << "the globals and bypass sit outside any group";
}

struct DefaultCase
{
    const char* suffix;
    float value;
    const char* text;
};

TEST_F (ParameterLayout, EveryBandStartsFromTheSameDefaults)
{
    // Each row gives a band suffix, its default in real units and the text shown for it.
    const DefaultCase defaults[] = {
        { "on", 0.0f, "Off" },           { "type", 0.0f, "Bell" },       { "gain", 0.0f, "0.0 dB" },
        { "q", 1.0f, "1.00" },           { "slope", 1.0f, "12 dB/oct" }, { "stereo", 0.0f, "Stereo" },
        { "dyn", 0.0f, "0.0 dB" },       { "thr", -30.0f, "-30.0 dB" },  { "byp", 0.0f, "Off" },
        { "ratio", 1.0f, "2 : 1" },      { "dmode", 0.0f, "Above" },     { "att", 0.0f, "Auto" },
        { "rel", 0.0f, "Auto" },         { "bslope", 0.0f, "12 dB/oct" },
    };
    for (int slot = 0; slot < quirn::numBands; ++slot)
    {
        for (const auto& row : defaults)
        {
            auto& band = parameter (quirn::bandParameterId (slot, row.suffix));
            EXPECT_NEAR (band.convertFrom0to1 (band.getDefaultValue()), row.value, 1.0e-5f) << band.getParameterID();
            EXPECT_EQ (band.getText (band.getDefaultValue(), 0), row.text) << band.getParameterID();
            // No parameter has been moved on a fresh processor, so each current value must equal
            // its default.
            EXPECT_FLOAT_EQ (band.getValue(), band.getDefaultValue()) << band.getParameterID() << " starts at its default";
        }
    }
}

TEST_F (ParameterLayout, SpreadsTheDefaultFrequenciesLogarithmically)
{
    // The defaults step geometrically from 40 Hz to 16 kHz by 400^(1/15) ≈ 1.491 per band, so 40 ·
    // 1.491 ≈ 59.64.
    const float expected[] = { 40.0f,   59.64f,  88.92f,  132.58f,  197.67f,  294.72f,  439.42f,  655.17f,
                               976.84f, 1456.45f, 2171.53f, 3237.71f, 4827.34f, 7197.45f, 10731.23f, 16000.0f };
    for (int slot = 0; slot < quirn::numBands; ++slot)
    {
        auto& freq = parameter (quirn::bandParameterId (slot, "freq"));
        EXPECT_NEAR (freq.convertFrom0to1 (freq.getDefaultValue()), expected[slot], expected[slot] * 2.0e-5f)
            << "band " << slot + 1 << " default frequency";
    }
}

struct RangeCase
{
    const char* id;
    float start;
    float end;
    float middle; // the value at normalised 0.5: shows linear or logarithmic mapping
};

TEST_F (ParameterLayout, GivesTheFloatParametersTheirRanges)
{
    // The middles show the mapping. Frequency gives sqrt(10 · 30000) ≈ 547.72, q gives sqrt(0.025
    // · 40) = 1, attack gives sqrt(1 · 200) ≈ 14.14 and release gives sqrt(10 · 2000) ≈ 141.42,
    // all geometric means. The other parameters sit at the linear midpoint.
    const RangeCase ranges[] = {
        { "b1_freq", 10.0f, 30000.0f, 547.7226f }, { "b1_gain", -30.0f, 30.0f, 0.0f },    { "b1_q", 0.025f, 40.0f, 1.0f },
        { "b1_dyn", -24.0f, 24.0f, 0.0f },       { "b1_thr", -60.0f, 0.0f, -30.0f },    { "b1_att", 0.0f, 200.0f, 14.14214f },
        { "b1_rel", 0.0f, 2000.0f, 141.4214f },    { "output", -24.0f, 24.0f, 0.0f },     { "gainScale", 0.0f, 200.0f, 100.0f },
    };
    for (const auto& row : ranges)
    {
        const auto& range = parameter (row.id).getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start) << row.id;
        EXPECT_FLOAT_EQ (range.end, row.end) << row.id;
        EXPECT_FLOAT_EQ (range.interval, 0.0f) << row.id << " is continuous";
        // The relative term scales the tolerance with the value, and the absolute 1e-5 keeps it
        // above zero for middles of 0.
        EXPECT_NEAR (parameter (row.id).convertFrom0to1 (0.5f), row.middle, std::abs (row.middle) * 1.0e-5f + 1.0e-5f) << row.id << " at its middle";
    }
}

struct TextCase
{
    const char* name;
    const char* id;
    float value;
    const char* text;
};

TEST_F (ParameterLayout, ShowsValuesInTheirTextForms)
{
    // q has three decimals below 1 and two from 1 upward. Gains carry an explicit sign. Times
    // switch from ms to s, and frequencies switch to kHz.
    const TextCase cases[] = {
        { "q below one", "b1_q", 0.7f, "0.700" },          { "q of one", "b1_q", 1.0f, "1.00" },
        { "gain with sign", "b1_gain", 3.0f, "+3.0 dB" },  { "attack auto", "b1_att", 0.0f, "Auto" },
        { "attack smallest", "b1_att", 1.0f, "1.00 ms" },  { "release longest", "b1_rel", 2000.0f, "2.00 s" },
        { "output", "output", -6.0f, "-6.0 dB" },          { "gain scale", "gainScale", 150.0f, "150%" },
        { "frequency", "b1_freq", 2500.0f, "2.50 kHz" },   { "auto gain", "autoGain", 1.0f, "On" },
    };
    for (const auto& row : cases)
        EXPECT_EQ (textForRealValue (row.id, row.value), row.text) << row.name << ": " << row.value;
}

struct TypedCase
{
    const char* name;
    const char* id;
    const char* text;
    float value;
};

TEST_F (ParameterLayout, ReadsTypedTextIntoLegalValues)
{
    // A typed time below half the minimum snaps to Auto (0), and one from half upward goes to the
    // minimum. For attack, 0.4 becomes 0 and 0.7 becomes 1 ms. For release, 4 becomes 0 and 7
    // becomes 10 ms. "2,5" reads a comma as the decimal point, "1.5k" scales by 1000 and "0.05 s"
    // becomes 50 ms.
    const TypedCase cases[] = {
        { "attack auto word", "b1_att", "auto", 0.0f },       { "attack capital a", "b1_att", "A", 0.0f },
        { "attack empty", "b1_att", "", 0.0f },               { "attack below half the minimum", "b1_att", "0.4", 0.0f },
        { "attack just below the minimum", "b1_att", "0.7", 1.0f }, { "attack above the range", "b1_att", "300", 200.0f },
        { "attack in seconds", "b1_att", "0.05 s", 50.0f },    { "release below half", "b1_rel", "4", 0.0f },
        { "release just below", "b1_rel", "7", 10.0f },       { "q", "b1_q", "2,5", 2.5f },
        { "frequency in kHz", "b1_freq", "1.5k", 1500.0f },   { "gain with unit", "b1_gain", "-6 dB", -6.0f },
    };
    for (const auto& row : cases)
        EXPECT_NEAR (realValueForText (row.id, row.text), row.value, std::abs (row.value) * 1.0e-5f + 1.0e-5f)
            << row.name << ": \"" << row.text << "\"";
}

TEST_F (ParameterLayout, KeepsRealTimesOffTheAutoPosition)
{
    for (const auto* id : { "b1_att", "b1_rel" })
    {
        auto& time = parameter (id);
        // The smallest real time is 1 ms for attack and 10 ms for release.
        const auto minTime = std::string (id) == "b1_att" ? 1.0f : 10.0f;
        EXPECT_FLOAT_EQ (time.convertFrom0to1 (0.0f), 0.0f) << id << " at normalised 0 is Auto";
        // Even a normalised 1e-7 must already map to at least the smallest time, so only exactly 0
        // means Auto.
        for (auto proportion : { 1.0e-7f, 0.001f, 0.5f })
            EXPECT_GE (time.convertFrom0to1 (proportion), minTime) << id << " at normalised " << proportion;
        // The smallest time sits at normalised 1e-6, just above the Auto position.
        EXPECT_FLOAT_EQ (time.convertTo0to1 (minTime), 0.000001f) << id << " at its smallest time";
        EXPECT_FLOAT_EQ (time.convertTo0to1 (time.getNormalisableRange().end), 1.0f) << id;
    }
}

TEST (ParameterNameLists, HoldTheChoicesInIndexOrder)
{
    // The list order is the index order that the choice parameters store.
    EXPECT_EQ (quirn::bandTypeNames(), juce::StringArray ({ "Bell", "Low Shelf", "High Shelf", "Low Cut", "High Cut",
                                                            "Notch", "Band Pass", "Tilt Shelf" }));
    EXPECT_EQ (quirn::slopeNames(), juce::StringArray ({ "6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct", "30 dB/oct",
                                                         "36 dB/oct", "48 dB/oct", "72 dB/oct", "96 dB/oct" }));
    EXPECT_EQ (quirn::bellSlopeNames(), juce::StringArray ({ "12 dB/oct", "24 dB/oct", "36 dB/oct", "48 dB/oct", "72 dB/oct" }));
}

TEST_F (ParameterLayout, OffersTheChoicesOfEachBandChoice)
{
    const std::pair<const char*, juce::StringArray> choices[] = {
        { "b1_type", quirn::bandTypeNames() },
        { "b1_slope", quirn::slopeNames() },
        { "b1_bslope", quirn::bellSlopeNames() },
        { "b1_stereo", { "Stereo", "Left", "Right", "Mid", "Side" } },
        { "b1_ratio", { "1.5 : 1", "2 : 1", "2.5 : 1", "3 : 1", "4 : 1", "6 : 1", "8 : 1" } },
        { "b1_dmode", { "Above", "Below" } },
    };
    for (const auto& [id, names] : choices)
    {
        // The cast checks that each id is really an AudioParameterChoice before its choices are
        // read.
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter (id));
        ASSERT_NE (choice, nullptr) << id;
        EXPECT_EQ (choice->choices, names) << id;
    }
}
}
