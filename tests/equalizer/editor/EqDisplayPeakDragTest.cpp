/*
 * Drives mouse gestures on a display whose analyzer has been fed a 1 kHz sine, to test dragging a
 * new band out of a spectrum peak. PeakRig feeds both analyzer inputs in its constructor and
 * resets the shared spectrum settings when it is built and when it is destroyed. A press near the
 * peak offers a help hint and, once a drag passes a small threshold, adds a bell there. A press
 * away from the peak only clears the selection.
 */
#include "DisplayRig.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/SpectrumSettings.h"
#include "tests/framework/interface/SpectrumSignals.h"

#include <gtest/gtest.h>

namespace quirn::test
{
namespace
{
/** A display whose analyzer has seen a second of a 1 kHz sine on both feeds. */
struct PeakRig : DisplayRig
{
    PeakRig()
    {
        // Spectrum settings are shared across tests, so they are reset here and in the destructor
        // to keep one test's settings from reaching another.
        kalvo::spectrumSettings().reset();
        processor.inputFifo.setSampleRate (kalvo::test::spectrumTestRate);
        processor.outputFifo.setSampleRate (kalvo::test::spectrumTestRate);
        // The analyzer is expected to be the display's first child; a dynamic_cast to a reference
        // throws if it is not.
        auto& analyzer = dynamic_cast<kalvo::SpectrumAnalyzer&> (*display->getChildComponent (0));
        kalvo::test::SineSource pre (1000.0, 0.5f), post (1000.0, 0.5f);
        // Each of the 60 frames pushes one block to each feed before advancing the analyzer, so
        // every frame has new input.
        for (int i = 0; i < 60; ++i)
        {
            kalvo::test::pushBlock (processor.inputFifo, pre.next (kalvo::test::samplesPerFrame));
            kalvo::test::pushBlock (processor.outputFifo, post.next (kalvo::test::samplesPerFrame));
            analyzer.advanceFrame (kalvo::test::frameSeconds);
        }
    }

    ~PeakRig() { kalvo::spectrumSettings().reset(); }

    // 10 px right of the 1 kHz column at y 200, close enough to the peak for a press there to pick
    // it.
    const juce::Point<float> press { xOf (1000.0f) + 10.0f, 200.0f };
};

TEST (PeakDrag, APressNearASpectrumPeakDragsOutABandOnIt)
{
    PeakRig rig;
    rig.display->mouseMove (rig.at (rig.press, {}));
    EXPECT_TRUE (kalvo::getHelp (*rig.display).startsWith ("Peak: drag from here")) << "the peak under the pointer is offered";

    rig.display->mouseDown (rig.at (rig.press));
    rig.display->mouseDrag (rig.at (rig.press + juce::Point<float> (0.0f, -4.0f)));
    EXPECT_FALSE (rig.band (0).on->get()) << "under 5 px nothing is added yet";

    rig.display->mouseDrag (rig.at (rig.press + juce::Point<float> (0.0f, -30.0f)));
    rig.display->mouseUp (rig.at (rig.press + juce::Point<float> (0.0f, -30.0f)));

    auto& band = rig.band (0);
    ASSERT_TRUE (band.on->get()) << "a band was put on the peak";
    EXPECT_EQ (band.type->getIndex(), FilterType::bell);
    EXPECT_NEAR (band.freq->get(), 1000.0f, 12.0f) << "at the peak's frequency";
    EXPECT_FLOAT_EQ (band.q->get(), 2.0f);
    // The gain follows the drag: 30 px up times the rig's dB per pixel.
    EXPECT_NEAR (band.gain->get(), 30.0f * rig.decibelsPerPixel(), 0.02f) << "the same drag lifted it by 30 px";
    EXPECT_EQ (rig.display->getSelectedBand(), 0);
}

TEST (PeakDrag, APressFarFromThePeakOnlyClearsTheSelection)
{
    PeakRig rig;
    rig.display->selectBand (4);
    const juce::Point<float> far (DisplayRig::xOf (5000.0f), 200.0f);
    rig.display->mouseMove (rig.at (far, {}));
    // The same kind of upward drag that adds a band at the peak adds none here.
    rig.drag (far, { { { 0.0f, -40.0f }, {} } });
    EXPECT_FALSE (rig.band (0).on->get());
    EXPECT_EQ (rig.display->getSelectedBand(), -1);
}
}
}
