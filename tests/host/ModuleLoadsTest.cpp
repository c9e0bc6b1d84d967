#include "HostedModule.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// The host derives a plug-in's unique ID from the four words of its processor class ID,
// the last two of which are the manufacturer and plug-in codes.
int expectedUniqueId()
{
    const std::array<juce::uint32, 4> classId { 0xABCDEF01u, 0x9182FAEBu, 0x5a6f6c76u /* Zolv */, 0x5a71656eu /* Zqen */ };
    juce::uint32 hash = 0;
    for (auto word : classId)
        hash = hash * 31 + word;
    return (int) hash;
}

TEST (HostedModule, DescribesItselfInTheFactory)
{
    const auto& description = hosted::description();
    ASSERT_EQ (description.pluginFormatName, "VST3") << "the bundle should hold exactly one plug-in";
    EXPECT_EQ (description.name, "Corvel Equalizer");
    EXPECT_EQ (description.manufacturerName, "Tovaran");
    EXPECT_EQ (description.version, "1.0.12");
    EXPECT_EQ (description.category, "Fx|Fx|EQ");
    EXPECT_EQ (description.uniqueId, expectedUniqueId()) << "class ID built from the codes Zolv and Zqen";
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (HostedModule, CreatesAnInstanceWithoutMidi)
{
    auto instance = hosted::createInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Corvel Equalizer");
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_TRUE (instance->hasEditor());
    EXPECT_EQ (instance->getLatencySamples(), 0);
}
}
