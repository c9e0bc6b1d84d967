/*
 * Tests PearlKey, a small key that runs onClick on mouse press and on Return. Its optional
 * litProvider turns it from a plain accessible button into a checkable toggle and picks the face
 * it paints. The fixture counts onClick calls on a 30 px key that shows the power icon.
 */
#include "RenderSupport.h"
#include "WidgetSupport.h"

#include "framework/interface/Icons.h"
#include "framework/interface/PearlKey.h"
#include "framework/interface/PearlKeyFace.h"

#include <gtest/gtest.h>

namespace kalvo::vesk
{
namespace
{
class Key : public ::testing::Test
{
protected:
    Key()
    {
        key.setBounds (0, 0, 30, 30);
        key.onClick = [this] { ++presses; };
    }

    PearlKey key { makePowerIcon(), "Enable band" };
    int presses = 0;
};

TEST_F (Key, ActsOnPressAndOnReturn)
{
    EXPECT_EQ (key.getTitle(), "Enable band");
    key.mouseDown (test::mouseAt (key, 15, 15));
    EXPECT_EQ (presses, 1) << "the key acts on press";
    EXPECT_TRUE (key.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (presses, 2);
    // Keys other than Return, such as Tab, are left unconsumed, and a click does not take keyboard
    // focus.
    EXPECT_FALSE (key.keyPressed (juce::KeyPress (juce::KeyPress::tabKey)));
    EXPECT_FALSE (key.getMouseClickGrabsKeyboardFocus());
}

TEST_F (Key, WithoutALitProviderItIsAPlainButton)
{
    const auto handler = key.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::button);
    EXPECT_FALSE (handler->getCurrentState().isCheckable());
    // An accessibility press runs the same onClick as a mouse press.
    EXPECT_TRUE (test::accessibilityPress (*handler));
    EXPECT_EQ (presses, 1);
}

TEST_F (Key, WithALitProviderItIsACheckedToggle)
{
    bool lit = false;
    key.litProvider = [&] { return lit; };
    const auto handler = key.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_TRUE (handler->getCurrentState().isCheckable());
    EXPECT_FALSE (handler->getCurrentState().isChecked());
    lit = true;
    // The handler consults the provider each time its state is read, so flipping lit alone changes
    // what it reports.
    EXPECT_TRUE (handler->getCurrentState().isChecked()) << "the state follows the provider";
}

TEST_F (Key, DrawsTheLitFaceFromItsProvider)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        bool lit = false;
        // The provider captures this pass's own lit flag, so each scale starts unlit.
        key.litProvider = [&] { return lit; };
        const auto unlitImage = key.createComponentSnapshot (key.getLocalBounds(), true, scale);
        lit = true;
        const auto litImage = key.createComponentSnapshot (key.getLocalBounds(), true, scale);
        test::writePng (litImage, "pearlkey-lit-scale" + juce::String ((int) scale));

        const auto expected = test::renderAt (30, 30, scale, [] (juce::Graphics& g) {
            // The reference is drawn straight with lit true into the key's bounds inset by 2.5 px,
            // and the snapshot must match it pixel for pixel.
            drawPearlKey (g, juce::Rectangle<float> (0, 0, 30, 30).reduced (2.5f), makePowerIcon(), true, 0.0f);
        });
        EXPECT_TRUE (test::sameImage (litImage, expected)) << "the lit key face inset by 2.5 px at scale " << scale;
        EXPECT_FALSE (test::sameImage (litImage, unlitImage)) << "lit and unlit differ at scale " << scale;
    }
}
}
}
