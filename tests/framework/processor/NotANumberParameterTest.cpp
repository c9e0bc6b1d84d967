// A parameter value that is no number (a host's NaN) is refused: the parameter returns to its
// last number, nothing recurses, and the saved state holds numbers only.
#include "TestProduct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
using kalvo::testing::TestProduct;

// Serialises the product's state, parses it back as XML and returns the value attribute of the
// PARAM child with the given id; NaN when none matches, which fails any EXPECT_FLOAT_EQ comparing
// it.
float savedValueOf (TestProduct& product, const juce::String& id)
{
    juce::MemoryBlock block;
    product.getStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            return static_cast<float> (param->getDoubleAttribute ("value"));
    return std::nanf ("");
}

TEST (NotANumberParameter, FromTheMessageThreadTheParameterKeepsItsLastNumber)
{
    TestProduct product;
    auto* parameter = product.getParameters()[0];
    parameter->setValueNotifyingHost (0.8f);
    // The NaN arrives after a real value, so the refusal has 0.8 to return to.
    parameter->setValueNotifyingHost (std::nanf (""));
    EXPECT_FLOAT_EQ (parameter->getValue(), 0.8f) << "a NaN from the host leaves the parameter at its last value";
    // 6.0 is p1's saved figure for a normalised 0.8.
    EXPECT_FLOAT_EQ (savedValueOf (product, "p1"), 6.0f) << "the saved state keeps the last value";
}

TEST (NotANumberParameter, FromTheAudioThreadTheNextSaveHoldsTheLastNumber)
{
    TestProduct product;
    auto* parameter = product.getParameters()[1];
    parameter->setValueNotifyingHost (0.25f);
    // Automation reaches the parameter on another thread, as a host's audio thread would.
    std::thread ([parameter] {
        parameter->setValue (std::nanf (""));
        parameter->sendValueChangedMessageToListeners (std::nanf (""));
    }).join();
    // The save is taken after the thread has joined and must show p2's last number, -5.0 for a
    // normalised 0.25.
    EXPECT_FLOAT_EQ (savedValueOf (product, "p2"), -5.0f) << "the save after a NaN holds the last value";
    EXPECT_FLOAT_EQ (parameter->getValue(), 0.25f) << "the parameter returns to its last value";
}

TEST (NotANumberParameter, WithoutAnEarlierNumberTheParameterTakesItsDefault)
{
    TestProduct product;
    auto* parameter = product.getParameters()[2];
    // Writing NaN straight into p3's state tree leaves no earlier number for the refusal to return
    // to.
    product.parameters.state.getChildWithProperty ("id", "p3").setProperty ("value", std::nan (""), nullptr);
    parameter->setValueNotifyingHost (std::nanf (""));
    EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << "a NaN with no number to return to gives the default";
    // The saved state then holds 0.0 for p3, not NaN.
    EXPECT_FLOAT_EQ (savedValueOf (product, "p3"), 0.0f);
}
} // namespace
