/*
 * Opens the test editor as a top-level desktop window under an X display and drives it with real
 * pointer and button events, then checks its size, content transform, renderer, chip parameters,
 * footer help and resize behaviour. Most tests call open() first, which stores a scale in the
 * product, builds the editor and runs the message loop until the window shows with a peer and has
 * painted. The last test puts the editor inside a HostWindow instead. Sizes are checked against a
 * 1100 x 720 base, so a scale s gives 1100s x 720s and an aspect near 1.528.
 */
#include "WindowSupport.h"
#include "framework/interface/TestEditor.h"
#include "framework/processor/TestProduct.h"

#include "framework/interface/RendererSwitch.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
/** The editor as a window of its own on the desktop, the way a host shows it. */
class EditorWindow : public ::testing::Test
{
protected:
    // The scale is stored in the product before the editor is built, because the first test
    // expects the window to open at that scale. Both waits must pass before a test reads peer
    // bounds or the content transform.
    void open (float storedScale = 1.0f)
    {
        ASSERT_TRUE (test::haveDisplay()) << "no X display: run the window tests through tools/xvfb.sh";
        product.setUiScale (storedScale);
        editor = std::make_unique<test::TestEditor> (product);
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);
        // Runs the message loop until the window is on screen and has a peer; the tests read peer
        // bounds and rely on this.
        ASSERT_TRUE (test::dispatchUntil ([this] { return editor->isShowing() && editor->getPeer() != nullptr; }))
            << "the window appears";
        // A positive resize display scale is taken as the sign that the card has painted, so the
        // layout checks that follow see a finished window.
        ASSERT_TRUE (test::dispatchUntil ([this] { return editor->getResizeDisplayScale() > 0.0f; }))
            << "the window paints its card";
    }

    // Destroys the editor while the fixture, and the product it was built on, still exist.
    void TearDown() override { editor.reset(); }

    // Width over height in logical pixels; the drag tests hold this to 1100 / 720 ≈ 1.528.
    float aspect() const { return (float) editor->getWidth() / (float) editor->getHeight(); }

    testing::TestProduct product;
    // Null until open() or a test creates it.
    std::unique_ptr<test::TestEditor> editor;
};

TEST_F (EditorWindow, OpensAtTheStoredScaleOnTheSoftwareRenderer)
{
    open (1.25f);
    // 1100 x 1.25 = 1375 and 720 x 1.25 = 900.
    EXPECT_EQ (editor->getPeer()->getBounds().getWidth(), 1375) << "the window's width at the stored scale";
    EXPECT_EQ (editor->getPeer()->getBounds().getHeight(), 900);
    EXPECT_EQ (editor->content.getTransform(), juce::AffineTransform::scale (1.25f));
    EXPECT_FALSE (editor->isLiveResizing());
    auto* peer = editor->getPeer();
    // Uses the current engine's index to pick its name from the peer's list and compares that name
    // with softwareRendererName.
    EXPECT_EQ (peer->getAvailableRenderingEngines()[peer->getCurrentRenderingEngine()], softwareRendererName);
}

TEST_F (EditorWindow, ChipsSwitchThroughRealClicks)
{
    open();
    ASSERT_TRUE (test::realClick (editor->deltaChip));
    // A click travels through the X server and the message loop, so each check waits for the
    // product's flag to change instead of reading it at once.
    EXPECT_TRUE (test::dispatchUntil ([this] { return product.deltaEnabled.load(); })) << "a click on Delta";

    ASSERT_TRUE (test::realClick (editor->matchChip));
    EXPECT_TRUE (test::dispatchUntil ([this] { return product.matchEnabled.load(); })) << "a click on Match";
    ASSERT_TRUE (test::realClick (editor->matchChip));
    EXPECT_TRUE (test::dispatchUntil ([this] { return ! product.matchEnabled.load(); })) << "a second click";

    ASSERT_TRUE (test::realClick (editor->bypassChip));
    EXPECT_TRUE (test::dispatchUntil ([this] { return product.bypassParameter->get(); })) << "a click on Bypass";
    EXPECT_FALSE (product.matchEnabled.load()) << "a plain click leaves Match alone";
    ASSERT_TRUE (test::realClick (editor->bypassChip));
    ASSERT_TRUE (test::dispatchUntil ([this] { return ! product.bypassParameter->get(); }));

    // The true argument makes realClick hold Alt. An Alt-click turns on matched bypass, which sets
    // Bypass and also turns Match on.
    ASSERT_TRUE (test::realClick (editor->bypassChip, true));
    EXPECT_TRUE (test::dispatchUntil ([this] { return product.matchedBypassActive; })) << "an Alt-click on Bypass";
    EXPECT_TRUE (product.bypassParameter->get()) << "matched bypass bypasses";
    EXPECT_TRUE (editor->matchChip.isOn()) << "with Match on";
}

TEST_F (EditorWindow, TheFooterShowsTheHelpOfTheControlUnderThePointer)
{
    open();
    juce::Component* undo = nullptr;
    // Finds the undo button by its title among the header's direct children.
    for (auto* child : editor->header.getChildren())
        if (child->getTitle() == "Undo")
            undo = child;
    ASSERT_NE (undo, nullptr) << "the header has its undo button";

    // Only the pointer moves and nothing is clicked, so the footer's text must follow hovering
    // alone.
    ASSERT_TRUE (test::pointerTo (undo->getScreenBounds().getCentre()));
    EXPECT_TRUE (test::dispatchUntil ([this] { return editor->footer.getHelpText() == "Undo"; }))
        << "over the header's undo button: " << editor->footer.getHelpText();
    ASSERT_TRUE (test::pointerTo (editor->deltaChip.getScreenBounds().getCentre()));
    EXPECT_TRUE (test::dispatchUntil ([this] { return editor->footer.getHelpText().startsWith ("Delta:"); }))
        << "over the Delta chip: " << editor->footer.getHelpText();
    // The card has no help, so moving onto it must clear the footer instead of leaving the Delta
    // text in place.
    ASSERT_TRUE (test::pointerTo (editor->card.getScreenBounds().getCentre()));
    EXPECT_TRUE (test::dispatchUntil ([this] { return editor->footer.getHelpText().isEmpty(); }))
        << "over the product's card, which has no help";
}

TEST_F (EditorWindow, ACornerDragScalesTheContentUniformlyAndKeepsTheAspect)
{
    open();
    auto* corner = editor->resizableCorner.get();
    ASSERT_NE (corner, nullptr) << "the editor has its corner resizer";
    const auto start = corner->getScreenBounds().getCentre();

    ASSERT_TRUE (test::pointerTo (start));
    test::dispatchBriefly();
    // The button is pressed once and held through every move, so JUCE sees one continuous drag
    // from the corner.
    ASSERT_TRUE (test::xdotool ({ "mousedown", "1" }));
    test::dispatchBriefly();
    // Five steps of (55, 8) px end 275 px right of the corner and 40 px down. The width must pass
    // 1300 while the height follows the 1100:720 ratio, not the pointer's slant.
    for (int step = 1; step <= 5; ++step)
    {
        ASSERT_TRUE (test::pointerTo (start + juce::Point<int> (55 * step, 8 * step)));
        test::dispatchBriefly();
    }
    ASSERT_TRUE (test::dispatchUntil ([this] { return editor->getWidth() > 1300; })) << "the drag grows the window";
    EXPECT_TRUE (editor->isLiveResizing()) << "a drag is a live resize";
    EXPECT_NEAR (aspect(), 1100.0f / 720.0f, 0.005f) << "the drag keeps the aspect at " << editor->getWidth()
                                                    << " x " << editor->getHeight();
    // Longer than the settle time: the held button must keep the resize live.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    EXPECT_TRUE (editor->isLiveResizing()) << "no settling while the button is held";
    ASSERT_TRUE (test::xdotool ({ "mouseup", "1" }));

    // Releasing the button lets the resize settle; the aspect and the transform are checked on the
    // settled state.
    ASSERT_TRUE (test::dispatchUntil ([this] { return ! editor->isLiveResizing(); })) << "the resize settles";
    EXPECT_NEAR (aspect(), 1100.0f / 720.0f, 0.005f);
    const auto transform = editor->content.getTransform();
    EXPECT_FLOAT_EQ (transform.mat00, transform.mat11) << "the content is scaled uniformly";
    // The scale must equal the window width over the base width, so a 1375 px window gives 1.25.
    EXPECT_NEAR (transform.mat00, (float) editor->getWidth() / 1100.0f, 0.003f) << "to the window's width";
    EXPECT_FLOAT_EQ (product.getUiScale(), transform.mat00) << "uiScale stores the scale in use";
}

/** A host window that lets its plug-in choose the size and can impose one of its own. */
class HostWindow final : public juce::Component, private juce::ComponentListener
{
public:
    // The host starts at the editor's size and then listens to the editor, so every size change
    // the editor makes for itself is passed on to the host.
    explicit HostWindow (juce::Component& editorToHost) : editor (editorToHost)
    {
        setSize (editor.getWidth(), editor.getHeight());
        addAndMakeVisible (editor);
        editor.addComponentListener (this);
    }
    // The editor is only referenced here and must outlive this window; removing the listener keeps
    // it from calling back into a destroyed host.
    ~HostWindow() override { editor.removeComponentListener (this); }

    /** The host resizes its window and the editor with it. */
    void impose (int width, int height)
    {
        setSize (width, height);
        // The host sets its own size first and then fills it with the editor. The listener fires
        // too, but it only sets the size the host already has.
        editor.setBounds (getLocalBounds());
    }

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        // Copies the editor's size whenever it resizes itself, including the aspect correction
        // made after a resize settles.
        if (wasResized)
            setSize (editor.getWidth(), editor.getHeight());
    }

    juce::Component& editor;
};

// The editor goes into a HostWindow instead of onto the desktop, so open() is not used and the
// editor keeps its default scale.
TEST_F (EditorWindow, AHostImposedAspectIsCorrectedWhenTheResizeSettles)
{
    ASSERT_TRUE (test::haveDisplay()) << "no X display: run the window tests through tools/xvfb.sh";
    editor = std::make_unique<test::TestEditor> (product);
    HostWindow host (*editor);
    host.setTopLeftPosition (40, 40);
    host.addToDesktop (0);
    host.setVisible (true);
    ASSERT_TRUE (test::dispatchUntil ([this] { return editor->getResizeDisplayScale() > 0.0f; }))
        << "the hosted editor paints its card";

    // 1400 x 720 is wider than 1100:720. While the resize is live, the content stays at scale 1
    // and is centred: (1400 − 1100) / 2 = 150 px from the left.
    host.impose (1400, 720);
    EXPECT_TRUE (editor->isLiveResizing());
    EXPECT_EQ (editor->content.getTransform(), juce::AffineTransform::translation (150.0f, 0.0f))
        << "meanwhile the content is letterboxed at scale 1";
    ASSERT_TRUE (test::dispatchUntil ([this] { return ! editor->isLiveResizing(); })) << "the resize settles";
    // After settling, the width sets the scale: 1400 / 1100 ≈ 1.2727, and 720 x 1.2727 ≈ 916 px of
    // height.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1400, 916)) << "the wider side set the scale";
    EXPECT_EQ (host.getBounds().getBottomRight() - host.getPosition(), juce::Point<int> (1400, 916))
        << "the host followed the correction";
    // The host and the editor leave the desktop, and the editor loses its parent, before the host
    // goes out of scope and TearDown destroys the editor.
    editor->removeFromDesktop();
    host.removeFromDesktop();
    host.removeChildComponent (editor.get());
}
}
}
