/*
 * Tests ToggleChip in two forms. One is bound to the bypass parameter of TestProduct with an undo
 * manager, so clicks, keys and accessibility presses write the parameter. The other is
 * free-standing with null parameter and undo manager, keeps its own state and reports through
 * onToggle. Animation is driven by passing explicit times in seconds to animateToggleChip, so the
 * glide of the state and hover amounts is checked without a timer. Render tests snapshot the chip
 * at scales 1 and 2 under the product skin and sample pixels.
 */
#include "WidgetSupport.h"
#include "RenderSupport.h"
#include "../processor/TestProduct.h"

#include "framework/interface/Icons.h"
#include "framework/interface/Theme.h"
#include "framework/interface/ToggleChip.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
class ParameterChip : public ::testing::Test
{
protected:
    // At 96 x 26, a click at (20, 10) lands inside and x 120 lies outside.
    ParameterChip() { chip.setBounds (0, 0, 96, 26); }

    bool bypassOn() const { return product.bypassParameter->get(); }

    testing::TestProduct product;
    // Declared after product, so the parameter and undo manager exist when the chip is built;
    // members are initialised in declaration order.
    ToggleChip chip { "Bypass", product.bypassParameter, &product.undoManager };
};

TEST_F (ParameterChip, StartsFromTheParameterWithoutAnimating)
{
    // The parameter is switched on before the second chip is constructed, so that chip must read
    // its initial state rather than animate to it.
    product.bypassParameter->setValueNotifyingHost (1.0f);
    ToggleChip late ("Bypass", product.bypassParameter, &product.undoManager);
    EXPECT_TRUE (late.isOn());
    EXPECT_FLOAT_EQ (late.getStateAmount(), 1.0f) << "a chip made while its parameter is on is drawn on at once";
    EXPECT_EQ (late.getTitle(), "Bypass");
}

TEST_F (ParameterChip, AClickTogglesTheParameterInOneUndoStep)
{
    bool reported = false;
    chip.onToggle = [&] (bool state) { reported = state; };
    test::click (chip, 20, 10);
    EXPECT_TRUE (bypassOn()) << "a click switches the parameter on";
    EXPECT_TRUE (chip.isOn()) << "the chip follows its parameter";
    EXPECT_TRUE (reported) << "onToggle hears the new state";
    test::click (chip, 20, 10);
    EXPECT_FALSE (bypassOn());

    // Each click is its own undo step, so the first undo restores the state from before the second
    // click only.
    product.undoManager.undo();
    EXPECT_TRUE (bypassOn()) << "one undo takes back only the second click";
    EXPECT_TRUE (chip.isOn());
    product.undoManager.undo();
    EXPECT_FALSE (bypassOn());
    EXPECT_FALSE (product.undoManager.canUndo()) << "two clicks are two undo steps";
}

TEST_F (ParameterChip, FollowsHostChangesOfItsParameter)
{
    product.bypassParameter->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (chip.isOn());
    // A single call at t = 1.0 counts as one frame: the amount has moved but not yet reached 1.
    chip.animateToggleChip (1.0);
    EXPECT_GT (chip.getStateAmount(), 0.0f) << "the drawn state glides towards on";
    EXPECT_LT (chip.getStateAmount(), 1.0f) << "within one frame it has not arrived";
}

TEST_F (ParameterChip, AReleaseOutsideTheChipDoesNotToggle)
{
    // A press inside followed by a release at x 120, past the 96 px width, must not toggle.
    chip.mouseDown (test::mouseAt (chip, 20, 10));
    chip.mouseUp (test::mouseAt (chip, 120, 10));
    EXPECT_FALSE (bypassOn());
}

TEST_F (ParameterChip, AltClickCallsItsCallbackInsteadOfToggling)
{
    int altClicks = 0;
    chip.onAltClick = [&] { ++altClicks; };
    test::click (chip, 20, 10, juce::ModifierKeys::altModifier);
    EXPECT_EQ (altClicks, 1);
    EXPECT_FALSE (bypassOn()) << "Alt-click does not toggle";
    test::click (chip, 20, 10);
    EXPECT_TRUE (bypassOn()) << "a plain click still toggles";
}

TEST_F (ParameterChip, ReturnTogglesWhenEnabledAndOtherKeysPassOn)
{
    EXPECT_TRUE (chip.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (bypassOn());
    EXPECT_FALSE (chip.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey))) << "space is not the chip's key";
    chip.setEnabled (false);
    // While disabled, Return is still reported as handled, so it does not pass on to other
    // components, but the state stays unchanged.
    EXPECT_TRUE (chip.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))) << "Return is consumed";
    EXPECT_TRUE (bypassOn()) << "but a disabled chip does not toggle";
    test::click (chip, 20, 10);
    EXPECT_TRUE (bypassOn()) << "nor on a click";
}

TEST_F (ParameterChip, PublishesACheckableToggleButton)
{
    // Pressing through the handler toggles the parameter, and the checked state then reports the
    // new value.
    const auto handler = chip.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_TRUE (handler->getCurrentState().isCheckable());
    EXPECT_FALSE (handler->getCurrentState().isChecked());
    EXPECT_TRUE (test::accessibilityPress (*handler));
    EXPECT_TRUE (bypassOn()) << "the accessibility press toggles";
    EXPECT_TRUE (handler->getCurrentState().isChecked());
    // A click does not take keyboard focus, although the chip can receive focus by keyboard.
    EXPECT_FALSE (chip.getMouseClickGrabsKeyboardFocus());
    EXPECT_TRUE (chip.getWantsKeyboardFocus());
}

TEST (CallbackChip, ToggleFlipsItsStateAndSetOnDoesNotNotify)
{
    // With null parameter and undo manager, the state lives in the chip and only onToggle hears of
    // changes.
    ToggleChip chip ("Delta", nullptr, nullptr);
    std::vector<bool> reports;
    chip.onToggle = [&] (bool state) { reports.push_back (state); };
    chip.toggle();
    chip.toggle();
    EXPECT_EQ (reports, (std::vector<bool> { true, false }));
    // setOn changes the state silently and leaves the drawn amount to glide from 0.
    chip.setOn (true);
    EXPECT_TRUE (chip.isOn());
    EXPECT_EQ (reports.size(), 2u) << "setOn does not call onToggle";
    EXPECT_FLOAT_EQ (chip.getStateAmount(), 0.0f) << "the drawn state glides instead of jumping";
    // 13 calls 1/60 s apart take t from 1.0 to 1.2.
    for (int frame = 0; frame <= 12; ++frame)
        chip.animateToggleChip (1.0 + frame / 60.0);
    EXPECT_GT (chip.getStateAmount(), 0.9f) << "about 70 ms later the chip is drawn nearly on";
    // Ten more calls 0.1 s apart reach t = 2.2, long enough for the amount to settle at exactly 1.
    for (int frame = 1; frame <= 10; ++frame)
        chip.animateToggleChip (1.2 + frame / 10.0);
    EXPECT_FLOAT_EQ (chip.getStateAmount(), 1.0f);
}

TEST (CallbackChip, HoverEasesInOnlyWhenEnabled)
{
    ToggleChip chip ("Match", nullptr, nullptr);
    chip.setBounds (0, 0, 84, 26);
    chip.mouseEnter (test::mouseAt (chip, 10, 10));
    chip.animateToggleChip (1.0);
    chip.animateToggleChip (1.1);
    EXPECT_GT (chip.getHoverAmount(), 0.5f);
    // After disabling, a new mouseEnter must not hold the hover, and the amount eases back below
    // 0.5.
    chip.setEnabled (false);
    chip.mouseEnter (test::mouseAt (chip, 10, 10));
    chip.animateToggleChip (1.2);
    chip.animateToggleChip (1.3);
    EXPECT_LT (chip.getHoverAmount(), 0.5f) << "a disabled chip loses its hover";
}

// The bool clips the image to the component's bounds; scale multiplies the pixel size, so scale 2
// gives a 192 x 52 image for a 96 x 26 chip.
juce::Image snapshot (ToggleChip& chip, float scale)
{
    return chip.createComponentSnapshot (chip.getLocalBounds(), true, scale);
}

TEST (ChipRender, OnChipIsTintedWithItsColourAndOffChipIsPlain)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        // Applied inside the loop so each scale starts from the product theme.
        test::useProductSkin();
        ToggleChip chip ("Bypass", nullptr, nullptr);
        chip.setBounds (0, 0, 96, 26);
        chip.setIcon (makePowerIcon());
        chip.setAlertStyle (true);
        const auto off = snapshot (chip, scale);
        chip.setOn (true);
        for (int frame = 0; frame <= 10; ++frame)
            chip.animateToggleChip (1.0 + frame / 10.0);
        const auto on = snapshot (chip, scale);
        test::writePng (on, "chip-bypass-on-scale" + juce::String ((int) scale));
        test::writePng (off, "chip-bypass-off-scale" + juce::String ((int) scale));

        const auto& palette = theme();
        const auto inside = [&] (const juce::Image& image) {
            // Samples logical point (80, 13), on the middle row toward the right end and away from
            // the icon on the left, scaled to image pixels.
            return image.getPixelAt (juce::roundToInt (80 * scale), juce::roundToInt (13 * scale));
        };
        // The on fill is controlFill overlaid with alert at 16% alpha. Red and green are allowed 3
        // levels of difference for rounding in compositing.
        const auto expectedOn = palette.controlFill.overlaidWith (palette.alert.withAlpha (0.16f));
        EXPECT_NEAR (inside (on).getRed(), expectedOn.getRed(), 3) << "on fill at scale " << scale;
        EXPECT_NEAR (inside (on).getGreen(), expectedOn.getGreen(), 3) << "on fill at scale " << scale;
        EXPECT_EQ (inside (off), palette.controlFill) << "off fill at scale " << scale;
        // The rounded pill leaves the corner pixel fully transparent.
        EXPECT_EQ (off.getPixelAt (0, 0).getAlpha(), 0) << "the pill leaves its corners empty";

        // Counts strongly red, low-green pixels in the left third, where the icon sits. The
        // required count doubles with scale: more than 4 at 1 and more than 8 at 2.
        int alertish = 0;
        for (int x = 0; x < on.getWidth() / 3; ++x)
            for (int y = 0; y < on.getHeight(); ++y)
                if (const auto p = on.getPixelAt (x, y); p.getRed() > 200 && p.getGreen() < 160)
                    ++alertish;
        EXPECT_GT (alertish, 4 * (int) scale) << "the power icon is drawn in the alert colour at scale " << scale;
    }
}

TEST (ChipRender, ThePillOutlineSitsOnTheOuterPixelsOnEverySide)
{
    test::useProductSkin();
    for (const auto scale : { 1.0f, 2.0f })
    {
        ToggleChip chip ("Match", nullptr, nullptr);
        chip.setBounds (0, 0, 84, 26);
        const auto image = snapshot (chip, scale);
        const auto w = image.getWidth(), h = image.getHeight();
        // Mirrored edge pixels must match, and each must be partly opaque, so the outline is
        // neither offset nor cropped on any side.
        const auto left = image.getPixelAt (0, h / 2), right = image.getPixelAt (w - 1, h / 2);
        const auto top = image.getPixelAt (w / 4, 0), bottom = image.getPixelAt (w / 4, h - 1);
        EXPECT_EQ (left, right) << "left and right edges alike at scale " << scale;
        EXPECT_EQ (top, bottom) << "top and bottom edges alike at scale " << scale;
        EXPECT_GT (left.getAlpha(), 0) << "the outline reaches the outermost column at scale " << scale;
        EXPECT_GT (top.getAlpha(), 0) << "the outline reaches the outermost row at scale " << scale;
    }
}

TEST (ChipRender, DisabledChipIsDrawnFaded)
{
    test::useProductSkin();
    ToggleChip chip ("Match", nullptr, nullptr);
    chip.setBounds (0, 0, 84, 26);
    chip.setEnabled (false);
    const auto image = snapshot (chip, 1.0f);
    // About 102 of 255 alpha at a point inside the fill.
    EXPECT_NEAR (image.getPixelAt (70, 13).getAlpha(), 0.4f * 255, 3) << "inside a 0.4 transparency layer";
}
}
}
