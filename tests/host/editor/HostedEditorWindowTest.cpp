/*
 * Tests the plug-in's editor as a host opens it under an X display. It checks that the editor
 * opens at 1100 x 720 and closes without leaving its X window, and that host parameter changes are
 * audible at 1 kHz while the editor stays open. It also checks that host window resizes keep the
 * editor's aspect, and that the scale saved in state is reused by a second instance. The fixture
 * requires a display, creates and prepares one instance per test, and waits with dispatchUntil
 * until the plug-in's view is embedded or sized. A last test reruns the open-and-close test in a
 * child process to check how the process exits and what it prints after the module unloads.
 */
#include "HostedEditorWindow.h"
#include "HostedModule.h"
#include "window/WindowSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr int baseWidth = 1100;
constexpr int baseHeight = 720;

/** A size as failure messages show it: "1100 x 720". */
juce::String sizeOf (juce::Rectangle<int> area)
{
    return juce::String (area.getWidth()) + " x " + juce::String (area.getHeight());
}

// Evaluates to "1100 x 720", the text the size checks compare against.
const juce::String baseSize = sizeOf ({ baseWidth, baseHeight });

/** The "uiScale" stored in a host's saved state of the plug-in; 0 when it holds none. */
float storedUiScale (const juce::MemoryBlock& hostState)
{
    // The host keeps the plug-in's own state block base64-encoded in its XML.
    const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    // The host state is XML read with getXmlFromBinary; its IComponent element carries the
    // plug-in's own state as base64 text.
    auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
    if (component == nullptr)
        return 0.0f;
    juce::MemoryBlock pluginState;
    pluginState.fromBase64Encoding (component->getAllSubText());
    const std::string text (static_cast<const char*> (pluginState.getData()), pluginState.getSize());
    const std::string key = "uiScale=\"";
    const auto at = text.find (key);
    // Parses the number right after uiScale=" with stof, which stops at the closing quote:
    // uiScale="1.27" gives 1.27; a state without the key gives 0.
    return at == std::string::npos ? 0.0f : std::stof (text.substr (at + key.size()));
}

/** A parameter set from the host side, as automation does, by its text. */
void setFromHost (juce::AudioPluginInstance& instance, int index, const juce::String& text)
{
    auto* parameter = instance.getParameters()[index];
    // The begin and end gestures wrap the change the way host automation reports it; the value
    // comes from the parameter's own text parsing, e.g. "-6 dB".
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->getValueForText (text));
    parameter->endChangeGesture();
}

/** The level of a 1 kHz sine after the plug-in, relative to its level before, once smoothing has passed. */
float gainAtOneKilohertz (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    float inputPeak = 0.0f;
    // 40 blocks of 512 samples, about 0.43 s at 48 kHz, give parameter smoothing time to settle;
    // the phase stays continuous through blockIndex * 512 + i.
    for (int blockIndex = 0; blockIndex < 40; ++blockIndex)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
            for (int channel = 0; channel < 2; ++channel)
                block.setSample (channel, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * 1000.0f
                                                             * (float) (blockIndex * 512 + i) / 48000.0f));
        // The input peak is taken before processBlock overwrites the buffer in place; only the
        // last block's left-channel ratio is returned, so an output peak of about 0.125 against
        // about 0.5 gives 0.25, near -12 dB.
        inputPeak = block.getMagnitude (0, 0, block.getNumSamples());
        instance.processBlock (block, midi);
    }
    return block.getMagnitude (0, 0, block.getNumSamples()) / inputPeak;
}

class HostedEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A missing display fails every test of the fixture here, before any window is created.
        ASSERT_TRUE (kalvo::test::haveDisplay()) << "no X display: run the hosted editor tests through tools/xvfb.sh";
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (48000.0, 512);
    }

    /** Runs the message loop until the plug-in's view is embedded at the editor's size. */
    static bool showsPluginView (const hosted::HostedEditorWindow& window)
    {
        return kalvo::test::dispatchUntil ([&window]
        {
            const auto* editor = window.getEditor();
            // Done when the view's bounds in the embedding window equal the editor's local bounds,
            // meaning the same size at origin 0, 0.
            return editor != nullptr && window.getPluginView().bounds == editor->getLocalBounds();
        });
    }

    /** Runs the message loop until the editor and the plug-in's view have the size expected, and checks
        that they keep it once the plug-in's resize has settled. */
    static ::testing::AssertionResult settlesAt (const hosted::HostedEditorWindow& window, const juce::String& expected)
    {
        const auto reached = [&window, &expected]
        {
            const auto* editor = window.getEditor();
            return sizeOf (editor->getBounds()) == expected && window.getPluginView().bounds == editor->getLocalBounds();
        };
        // Reaching the size once is not enough: after 500 ms more of the message loop the
        // condition is checked again, so a later resize away from it fails the test.
        if (kalvo::test::dispatchUntil (reached))
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
            if (reached())
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "expected " << expected << ", the editor is "
                                             << sizeOf (window.getEditor()->getBounds()) << " and the plug-in's view "
                                             << window.getPluginView().bounds.toString();
    }

    std::unique_ptr<juce::AudioPluginInstance> instance = hosted::createInstance();
};

TEST_F (HostedEditor, OpensAtTheBaseSizeAndClosesWithoutLeavingItsWindow)
{
    // The second pass opens a new window on the same instance after the first has closed, so the
    // instance must be able to create its editor again.
    for (const auto* opening : { "first opening", "reopening" })
    {
        hosted::HostedEditorWindow window (*instance, { 20, 20 });
        auto* editor = window.getEditor();
        ASSERT_NE (editor, nullptr) << opening << ": the instance creates its editor";
        EXPECT_EQ (instance->getActiveEditor(), editor) << opening;
        EXPECT_EQ (sizeOf (editor->getBounds()), baseSize)
            << opening << ": the host sees the product's base size";
        ASSERT_TRUE (showsPluginView (window)) << opening << ": the plug-in attaches its view, now "
                                               << window.getPluginView().bounds.toString();
        // The id is copied so the display can still be asked about it after close.
        const auto view = window.getPluginView().window;
        ASSERT_TRUE (hosted::xWindowExists (view)) << opening << ": the plug-in's window " << view << " is on the display";

        window.close();
        EXPECT_EQ (instance->getActiveEditor(), nullptr) << opening;
        // Destruction on the X server can lag behind close, so the loop waits for the window to
        // disappear.
        EXPECT_TRUE (kalvo::test::dispatchUntil ([&view] { return ! hosted::xWindowExists (view); }))
            << opening << ": closing destroys the plug-in's window " << view;
    }
}

TEST_F (HostedEditor, HostParameterChangesWhileOpenReachThePluginAndTheEditorKeepsRunning)
{
    hosted::HostedEditorWindow window (*instance, { 20, 20 });
    ASSERT_TRUE (showsPluginView (window));
    // Baseline with the defaults: the 1 kHz level must be unchanged within 1%.
    EXPECT_NEAR (gainAtOneKilohertz (*instance), 1.0f, 0.01f) << "every band is off at first";

    setFromHost (*instance, 0, "On");        // Band 1 On
    setFromHost (*instance, 2, "1 kHz");     // Band 1 Frequency
    setFromHost (*instance, 3, "-6 dB");     // Band 1 Gain
    setFromHost (*instance, 240, "-6 dB");   // Output
    // Ten short runs of the message loop deliver the host-side changes before the audio is
    // measured again.
    for (int turn = 0; turn < 10; ++turn)
        kalvo::test::dispatchBriefly();

    // -12 dB is a gain of about 0.251, checked within 0.01.
    EXPECT_NEAR (gainAtOneKilohertz (*instance), juce::Decibels::decibelsToGain (-12.0f), 0.01f)
        << "a bell of -6 dB at 1 kHz and -6 dB of Output make -12 dB";
    EXPECT_EQ (instance->getActiveEditor(), window.getEditor()) << "the editor stays open";
    EXPECT_EQ (sizeOf (window.getPluginView().bounds), baseSize)
        << "the plug-in's view is still embedded at its size";
}

struct HostResize
{
    const char* name;
    int windowWidth;
    int windowHeight;
    int editorWidth;
    int editorHeight;
};

TEST_F (HostedEditor, AHostResizeKeepsTheAspect)
{
    hosted::HostedEditorWindow window (*instance, { 20, 20 });
    ASSERT_TRUE (showsPluginView (window));
    // The window has a one-pixel border and a title bar of 26 pixels around the editor.
    const HostResize resizes[] = {
        { "wider than the aspect", 1800, 900, 1333, 872 },
        { "taller than the aspect", 1000, 1100, 998, 654 },
        { "smaller than the smallest scale", 400, 300, 660, 432 },
    };
    // The editor area is the window less the border and title bar, so for 1800 x 900 it is 1798 x
    // 872; the height limits, and 872 × 1100 / 720 ≈ 1332.2 expects 1333; for 1000 x 1100, 998 ×
    // 720 / 1100 ≈ 653.2 expects 654; 660 x 432 is 0.6 of the base size, which the editor keeps
    // even in a smaller window.
    for (const auto& row : resizes)
    {
        window.resizeWindow (row.windowWidth, row.windowHeight);
        const auto expected = sizeOf ({ row.editorWidth, row.editorHeight });
        EXPECT_TRUE (settlesAt (window, expected)) << row.name << ": a " << row.windowWidth << " x " << row.windowHeight
                                                   << " window holds the editor at the product's aspect";
    }
}

TEST_F (HostedEditor, ASecondInstanceReopensAtTheScaleStoredWhileTheEditorWasOpen)
{
    hosted::HostedEditorWindow window (*instance, { 20, 20 });
    ASSERT_TRUE (showsPluginView (window));
    auto* editor = window.getEditor();
    window.resizeWindow (1400, 1100);
    // A 1400-wide window leaves 1398 for the editor, and 1398 × 720 / 1100 ≈ 915.1 expects 916.
    ASSERT_TRUE (settlesAt (window, "1398 x 916"));
    const auto resizedWidth = editor->getWidth();

    // Output is changed before saving, so the state carries a moved parameter alongside the scale.
    setFromHost (*instance, 240, "-3 dB"); // Output
    kalvo::test::dispatchBriefly();
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    const auto scale = storedUiScale (state);
    // For a 1398-wide editor the scale is 1398 / 1100 ≈ 1.271, allowed within 0.002.
    EXPECT_NEAR (scale, (float) resizedWidth / (float) baseWidth, 0.002f) << "the state stores the scale in use";

    auto second = hosted::createInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_NEAR (second->getParameters()[240]->getValue(), instance->getParameters()[240]->getValue(), 1.0e-6f)
        << "Output comes back in the second instance";

    hosted::HostedEditorWindow secondWindow (*second, { 60, 60 });
    ASSERT_NE (secondWindow.getEditor(), nullptr);
    // The base size times the stored scale, each side rounded; a scale near 1.271 gives about 1398
    // x 915.
    const auto stored = sizeOf ({ juce::roundToInt ((float) baseWidth * scale), juce::roundToInt ((float) baseHeight * scale) });
    EXPECT_EQ (sizeOf (secondWindow.getEditor()->getBounds()), stored)
        << "the second editor opens at the stored uiScale " << scale << " times the base size";
    EXPECT_TRUE (showsPluginView (secondWindow)) << "with its own view embedded";
    // Two editors of two instances are open at the same time.
    EXPECT_EQ (instance->getActiveEditor(), editor) << "while the first stays open";
}

// JUCE unloads the module only when the process shuts down, and reports leaked objects after that:
// a run of its own lets the whole life of a hosted editor, unloading included, be checked from outside.
// The shell reports how that run ended, a signal included.
TEST (HostedEditorProcess, OpeningClosingAndUnloadingEndsCleanly)
{
    juce::ChildProcess run;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    // sh runs the test binary ($0) with the filter ($1), merges stderr into stdout and then echoes
    // the exit status, so a crash at shutdown shows as a non-zero status in the captured output.
    ASSERT_TRUE (run.start ({ "/bin/sh", "-c", "\"$0\" \"$1\" 2>&1; echo \"exit status $?\"", self,
                              "--gtest_filter=HostedEditor.OpensAtTheBaseSizeAndClosesWithoutLeavingItsWindow" }));
    const auto output = run.readAllProcessOutput();
    ASSERT_TRUE (run.waitForProcessToFinish (60000)) << output;
    EXPECT_TRUE (output.trimEnd().endsWith ("exit status 0")) << "the process ends without a crash:\n" << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << output;
    // Any occurrence of "leak", in any case, anywhere in the output fails the test.
    EXPECT_FALSE (output.containsIgnoreCase ("leak")) << "no leak report at unloading:\n" << output;
}
}
