/*
 * Checks the plug-in's parameter list as a host sees it. There are 16 bands of 15 parameters each,
 * followed by Output, Gain Scale, Auto Gain and Bypass, for 244 in all, and each is checked for
 * its name, default text, default value and automatability. Further tests check the single bypass
 * the host uses and the parsing of typed text through the controller. The fixture creates one
 * instance per test, and SetUp stops the test when it is null.
 */
#include "HostedModule.h"

#include <gtest/gtest.h>

namespace
{
struct ExpectedParameter
{
    juce::String name;
    juce::String defaultText;
};

std::vector<ExpectedParameter> expectedParameters()
{
    // Default frequency texts of bands 1 to 16 in order, indexed by band - 1.
    const char* const frequencies[] = { "40.0 Hz",  "59.6 Hz",  "88.9 Hz",  "133 Hz",   "198 Hz",   "295 Hz",
                                        "439 Hz",   "655 Hz",   "977 Hz",   "1.46 kHz", "2.17 kHz", "3.24 kHz",
                                        "4.83 kHz", "7.20 kHz", "10.7 kHz", "16.0 kHz" };
    std::vector<ExpectedParameter> expected;
    for (int band = 1; band <= 16; ++band)
    {
        // For band 3 the prefix is "Band 3 ", giving for example "Band 3 Frequency" with the
        // default "88.9 Hz".
        const auto prefix = "Band " + juce::String (band) + " ";
        const ExpectedParameter fields[] = {
            { prefix + "On", "Off" },                 { prefix + "Type", "Bell" },
            { prefix + "Frequency", frequencies[band - 1] }, { prefix + "Gain", "0.0 dB" },
            { prefix + "Q", "1.00" },                 { prefix + "Slope", "12 dB/oct" },
            { prefix + "Stereo", "Stereo" },          { prefix + "Dynamic Range", "0.0 dB" },
            { prefix + "Threshold", "-30.0 dB" },     { prefix + "Bypass", "Off" },
            { prefix + "Dynamic Ratio", "2 : 1" },    { prefix + "Dynamic Mode", "Above" },
            { prefix + "Dynamic Attack", "Auto" },    { prefix + "Dynamic Release", "Auto" },
            { prefix + "Bell Slope", "12 dB/oct" },
        };
        // Fields are appended band by band, so a band's field k sits at index (band - 1) * 15 + k:
        // band 16's Bell Slope lands at 15 * 15 + 14 = 239.
        expected.insert (expected.end(), std::begin (fields), std::end (fields));
    }
    // The four global parameters follow at indices 240 to 243, with Bypass last.
    expected.push_back ({ "Output", "0.0 dB" });
    expected.push_back ({ "Gain Scale", "100%" });
    expected.push_back ({ "Auto Gain", "Off" });
    expected.push_back ({ "Bypass", "Off" });
    return expected;
}

class HostedParameters : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE (instance, nullptr); }

    std::unique_ptr<juce::AudioPluginInstance> instance = hosted::createInstance();
};

TEST_F (HostedParameters, ListsAllParametersInOrderWithTheirDefaults)
{
    const auto expected = expectedParameters();
    const auto& parameters = instance->getParameters();
    // Asserted before the loop so the 244 rows of expected are never indexed past their end.
    ASSERT_EQ (parameters.size(), 244);
    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& row = expected[(size_t) index];
        EXPECT_EQ (parameters[index]->getName (100), row.name) << "parameter " << index;
        EXPECT_EQ (parameters[index]->getCurrentValueAsText(), row.defaultText) << row.name << " default text";
        // The value read back must equal the reported default, so a freshly created instance must
        // start with no parameter moved.
        EXPECT_FLOAT_EQ (parameters[index]->getValue(), parameters[index]->getDefaultValue()) << row.name;
        EXPECT_TRUE (parameters[index]->isAutomatable()) << row.name;
    }
    EXPECT_EQ (parameters[0]->getName (100), "Band 1 On");
    EXPECT_EQ (parameters[239]->getName (100), "Band 16 Bell Slope");
}

TEST_F (HostedParameters, OffersExactlyOneBypassWhichIsTheHostsBypass)
{
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr) << "the host should see the plug-in's own bypass";
    // The host's bypass must be the very object at the end of the list, index 243, not an extra
    // one.
    EXPECT_EQ (bypass, instance->getParameters().getLast());
    EXPECT_EQ (bypass->getName (100), "Bypass");

    int namedBypass = 0;
    for (auto* parameter : instance->getParameters())
        namedBypass += parameter->getName (100) == "Bypass" ? 1 : 0;
    EXPECT_EQ (namedBypass, 1) << "the wrapper must not add a bypass of its own";
}

TEST_F (HostedParameters, ReadsTypedTextThroughTheController)
{
    // Index 2 is Band 1 Frequency and index 12 is Band 1 Dynamic Attack, following the order built
    // in expectedParameters.
    auto* frequency = instance->getParameters()[2];
    EXPECT_EQ (frequency->getText (frequency->getValueForText ("1.5k"), 100), "1.50 kHz");
    auto* attack = instance->getParameters()[12];
    EXPECT_EQ (attack->getText (attack->getValueForText ("auto"), 100), "Auto");
    // Typed "300" must read back as "200 ms", the text of the value it maps to, not as the number
    // typed.
    EXPECT_EQ (attack->getText (attack->getValueForText ("300"), 100), "200 ms");
}
}
