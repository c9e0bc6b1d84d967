#include "WindowSupport.h"
#include "equalizer/editor/QuirnEditor.h"
#include "equalizer/engine/QuirnProcessor.h"

#include <gtest/gtest.h>

namespace quirn
{
namespace
{
/** The product's own editor in a window of its own, as a host shows it, on a running processor. */
class ProductEditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (kalvo::test::haveDisplay()) << "no X display: run the window tests through tools/xvfb.sh";
        processor.prepareToPlay (48000.0, 512);
        for (auto& band : processor.bandParameters)
            band.on->setValueNotifyingHost (0.0f);
        editor.reset (dynamic_cast<QuirnEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (30, 30);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_TRUE (kalvo::test::dispatchUntil ([this] { return editor->isShowing() && editor->getPeer() != nullptr; }));
    }

    void TearDown() override { editor.reset(); }

    int bandsOn() const
    {
        int count = 0;
        for (const auto& band : processor.bandParameters)
            count += band.on->get() ? 1 : 0;
        return count;
    }

    /** A point of the display at fractions of its width and height, on the screen. */
    juce::Point<int> onDisplay (float x, float y) const
    {
        const auto area = editor->getDisplay().getScreenBounds();
        return { area.getX() + juce::roundToInt ((float) area.getWidth() * x), area.getY() + juce::roundToInt ((float) area.getHeight() * y) };
    }

    QuirnProcessor processor;
    std::unique_ptr<QuirnEditor> editor;
};

TEST_F (ProductEditorWindow, DoubleClickAddsABandThatThePanelShowsAndADragMoves)
{
    ASSERT_EQ (bandsOn(), 0);
    EXPECT_FALSE (editor->getPanel().isVisible());

    ASSERT_TRUE (kalvo::test::pointerTo (onDisplay (0.5f, 0.3f)));
    kalvo::test::dispatchBriefly();
    ASSERT_TRUE (kalvo::test::xdotool ({ "click", "--repeat", "2", "--delay", "60", "1" }));
    ASSERT_TRUE (kalvo::test::dispatchUntil ([this] { return bandsOn() == 1; })) << "a double-click on the graph adds a band";
    const auto band = editor->getDisplay().getSelectedBand();
    ASSERT_GE (band, 0) << "the new band is selected";
    EXPECT_TRUE (kalvo::test::dispatchUntil ([this] { return editor->getPanel().isVisible(); })) << "and the panel shows it";
    EXPECT_EQ (editor->getPanel().getSelectedBand(), band);

    const auto frequencyBefore = processor.bandParameters[(size_t) band].freq->get();
    const auto node = editor->getDisplay().getNodePosition (band).toInt() + editor->getDisplay().getScreenPosition();
    ASSERT_TRUE (kalvo::test::pointerTo (node));
    kalvo::test::dispatchBriefly();
    ASSERT_TRUE (kalvo::test::xdotool ({ "mousedown", "1" }));
    kalvo::test::dispatchBriefly();
    for (int step = 1; step <= 10; ++step)
    {
        ASSERT_TRUE (kalvo::test::pointerTo (node + juce::Point<int> (-12 * step, 0)));
        kalvo::test::dispatchBriefly();
    }
    ASSERT_TRUE (kalvo::test::xdotool ({ "mouseup", "1" }));
    EXPECT_TRUE (kalvo::test::dispatchUntil ([&] { return processor.bandParameters[(size_t) band].freq->get() < frequencyBefore * 0.8f; }))
        << "dragging the node to the left lowers the frequency from " << frequencyBefore;
    EXPECT_EQ (bandsOn(), 1) << "the drag adds no band";
}
} // namespace
} // namespace quirn
