/*
 * Checks the editor's opening size, layout and listening-aid chips against a test product. The
 * editor opens at the stored UI scale, kept within 0.6 to 3.0 of the 1100 x 720 base, and writes
 * the scale in use back. Later resizes change only a transform on the content, which keeps its
 * base bounds and is centred when the aspect differs. The Match, Delta and Bypass chips drive the
 * product's bypass parameter and atomic flags, and a 250 ms timer mirrors the match state into its
 * label. Further tests cover the header's size menu, focus on opening, the shared default
 * look-and-feel and a once-per-process graphics library pin.
 */
#include "TestEditor.h"
#include "WidgetSupport.h"
#include "../processor/TestProduct.h"

#include "framework/interface/GraphicsLibraryPin.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/Palette.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace kalvo
{
namespace
{
// One opening case: an optional stored scale (nullopt for none), the expected window size and the
// scale expected in the product afterwards.
struct OpeningCase
{
    const char* name;
    std::optional<float> storedScale;
    int width, height;
    float scaleAfter;
};

class EditorOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P (EditorOpening, TakesItsSizeFromTheStoredScale)
{
    const auto& c = GetParam();
    testing::TestProduct product;
    if (c.storedScale)
        product.setUiScale (*c.storedScale);
    test::TestEditor editor (product);
    EXPECT_EQ (editor.getWidth(), c.width) << "width at a stored scale";
    EXPECT_EQ (editor.getHeight(), c.height) << "height at a stored scale";
    EXPECT_NEAR (product.getUiScale(), c.scaleAfter, 1e-6) << "the scale in use is stored back";
    EXPECT_EQ (editor.content.getBounds(), juce::Rectangle<int> (0, 0, 1100, 720)) << "the content keeps the base size";
}

INSTANTIATE_TEST_SUITE_P (Scales, EditorOpening,
                          ::testing::Values (OpeningCase { "none_stored", std::nullopt, 1100, 720, 1.0f },
                                             OpeningCase { "quarter_up", 1.25f, 1375, 900, 1.25f },
                                             OpeningCase { "below_minimum", 0.5f, 660, 432, 0.6f },
                                             OpeningCase { "above_maximum", 4.0f, 3300, 2160, 3.0f }),
                          test::RowName());

class Editor : public ::testing::Test
{
protected:
    testing::TestProduct product;
    test::TestEditor editor { product };
};

TEST_F (Editor, GivesTheProductTheAreaBetweenHeaderAndFooter)
{
    // The 720 px height splits into a 52 px header, a 636 px product area and a 32 px footer.
    EXPECT_EQ (editor.productArea, juce::Rectangle<int> (0, 52, 1100, 636));
    EXPECT_EQ (editor.header.getBounds(), juce::Rectangle<int> (0, 0, 1100, 52));
    EXPECT_EQ (editor.footer.getBounds(), juce::Rectangle<int> (0, 688, 1100, 32));
    EXPECT_TRUE (editor.isOpaque());
    EXPECT_TRUE (editor.content.isOpaque());
}

TEST_F (Editor, ScalesTheLaidOutContentWithoutLayingItOutAgain)
{
    // productArea is emptied first, so any new layout would show up as a non-empty area; 1650 x
    // 1080 is 1.5 times the base.
    editor.productArea = {};
    editor.setSize (1650, 1080);
    EXPECT_EQ (editor.content.getTransform(), juce::AffineTransform::scale (1.5f));
    EXPECT_FLOAT_EQ (product.getUiScale(), 1.5f);
    EXPECT_TRUE (editor.productArea.isEmpty()) << "resizing changes only the transform";

    // At 1400 x 720 the height fits at scale 1, and the 300 spare pixels of width are split 150 to
    // each side.
    editor.setSize (1400, 720);
    EXPECT_EQ (editor.content.getTransform(), juce::AffineTransform::translation (150.0f, 0.0f))
        << "a wider window keeps scale 1 and centres the content";
    EXPECT_FLOAT_EQ (product.getUiScale(), 1.0f);

    const auto snapshot = editor.createComponentSnapshot (editor.getLocalBounds());
    // x = 75 lies in the left 150 px band outside the content, which must still be painted in the
    // surface colour.
    EXPECT_EQ (snapshot.getPixelAt (75, 360), surfaceBlack) << "the band beside the content is filled";
}

/** Runs the action of the header's "Interface size" item with the given text; false when there is none. */
bool chooseInterfaceSize (HeaderBar& header, const juce::String& itemText)
{
    // The iterator searches submenus too; only an item with both the exact text and an action
    // counts.
    const auto menu = header.createSettingsMenu();
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (const auto& item = items.getItem(); item.text == itemText && item.action)
        {
            item.action();
            return true;
        }
    return false;
}

TEST_F (Editor, AnInterfaceSizeFromTheHeaderSetsTheWindowSize)
{
    // 150% gives 1650 x 1080 and 75% gives 825 x 540, both measured from the editor's bottom-right
    // corner.
    ASSERT_TRUE (chooseInterfaceSize (editor.header, "150%"));
    EXPECT_EQ (editor.getBounds().getBottomRight(), juce::Point<int> (1650, 1080));
    EXPECT_FLOAT_EQ (product.getUiScale(), 1.5f) << "the chosen scale is stored as uiScale";
    ASSERT_TRUE (chooseInterfaceSize (editor.header, "75%"));
    EXPECT_EQ (editor.getBounds().getBottomRight(), juce::Point<int> (825, 540));
}

TEST_F (Editor, AnEmptySizeStoresNoScale)
{
    editor.setSize (1375, 900);
    // A zero size yields no scale, so the 1.25 from 1375 x 900 stays stored.
    editor.setSize (0, 0);
    EXPECT_FLOAT_EQ (product.getUiScale(), 1.25f) << "a zero-sized window keeps the last scale";
}

TEST_F (Editor, LaysTheChipsOutAsMatchDeltaBypassWithTheirHelp)
{
    // The chips sit right-aligned with 8 px gaps: Bypass ends 8 px from the 1100 px edge, Delta
    // ends 8 px before Bypass, and Match ends 8 px before Delta.
    EXPECT_EQ (editor.bypassChip.getBounds().getHorizontalRange(), juce::Range<int> (996, 1092));
    EXPECT_EQ (editor.deltaChip.getBounds().getHorizontalRange(), juce::Range<int> (904, 988));
    EXPECT_EQ (editor.matchChip.getBounds().getHorizontalRange(), juce::Range<int> (792, 896));
    EXPECT_EQ (getHelp (editor.bypassChip), "Bypass: effect off, no clicks. Alt-click = A/B at equal loudness (Match)");
    EXPECT_EQ (getHelp (editor.deltaChip), "Delta: listen to what the effect adds or removes (wet minus dry)");
    EXPECT_EQ (getHelp (editor.matchChip), "Match: level the effect to the input's loudness for a fair bypass A/B");
}

TEST_F (Editor, ChipsSwitchBypassDeltaAndMatch)
{
    test::click (editor.bypassChip, 20, 10);
    EXPECT_TRUE (product.bypassParameter->get()) << "a click on Bypass switches the parameter";
    EXPECT_TRUE (product.undoManager.canUndo()) << "as an undoable edit";
    // The second click turns bypass off again, so the Delta and Match checks start from a plain
    // state.
    test::click (editor.bypassChip, 20, 10);

    test::click (editor.deltaChip, 20, 10);
    EXPECT_TRUE (product.deltaEnabled.load()) << "Delta on";
    test::click (editor.deltaChip, 20, 10);
    EXPECT_FALSE (product.deltaEnabled.load()) << "Delta off";

    test::click (editor.matchChip, 20, 10);
    EXPECT_TRUE (product.matchEnabled.load()) << "Match on";
    // The label shows the gain as soon as Match turns on, without waiting for the label timer.
    EXPECT_EQ (editor.matchChip.getLabel(), "Match 0.0") << "the label shows the gain at once";
    test::click (editor.matchChip, 20, 10);
    EXPECT_FALSE (product.matchEnabled.load()) << "Match off";
    EXPECT_EQ (editor.matchChip.getLabel(), "Match");
}

TEST_F (Editor, AltClickOnBypassComparesAtEqualLoudness)
{
    // Alt-click sets bypass, turns Match on and marks the matched bypass in one step.
    test::click (editor.bypassChip, 20, 10, juce::ModifierKeys::altModifier);
    EXPECT_TRUE (product.bypassParameter->get()) << "matched bypass bypasses";
    EXPECT_TRUE (product.matchEnabled.load()) << "and turns Match on";
    EXPECT_TRUE (editor.matchChip.isOn()) << "the Match chip follows in the same call";
    EXPECT_TRUE (product.matchedBypassActive);

    // A plain click on Match ends the matched-bypass state and also switches Match off.
    test::click (editor.matchChip, 20, 10);
    EXPECT_FALSE (product.matchedBypassActive) << "a click on Match ends the matched-bypass memory";
    EXPECT_FALSE (product.matchEnabled.load());
}

TEST_F (Editor, TheMatchTimerMirrorsTheProcessor)
{
    EXPECT_TRUE (editor.matchLabelTimer.isRunning());
    EXPECT_EQ (editor.matchLabelTimer.getInterval(), 250) << "4 Hz";
    product.matchEnabled.store (true);
    // Calls the timer's work directly rather than waiting 250 ms.
    editor.updateMatchLabel();
    EXPECT_TRUE (editor.matchChip.isOn());
    EXPECT_EQ (editor.matchChip.getLabel(), "Match 0.0");
    EXPECT_EQ (editor.matchChip.getTitle(), "Match 0.0") << "screen readers read the same label";
}

TEST_F (Editor, OpensWithTheProcessorsListeningAids)
{
    testing::TestProduct other;
    // Flags set in the product before the editor opens must show on the new chips; the fixture's
    // editor, on a separate product, stays off.
    other.deltaEnabled.store (true);
    other.matchEnabled.store (true);
    test::TestEditor second (other);
    EXPECT_TRUE (second.deltaChip.isOn());
    EXPECT_TRUE (second.matchChip.isOn());
    EXPECT_FALSE (editor.deltaChip.isOn());
}

TEST_F (Editor, FocusesNoControlWhenOpened)
{
    const auto traverser = editor.createKeyboardFocusTraverser();
    // No default component means nothing takes focus on opening, while the chips remain in the Tab
    // order.
    EXPECT_EQ (traverser->getDefaultComponent (&editor), nullptr);
    const auto all = traverser->getAllComponents (&editor);
    EXPECT_NE (std::find (all.begin(), all.end(), &editor.matchChip), all.end()) << "Tab still reaches the chips";
}

TEST (EditorLookAndFeel, LivesAsTheDefaultWhileAnyEditorIsOpen)
{
    testing::TestProduct product;
    // The open-editor count is static, so it is compared with its value from before the test.
    const auto countBefore = KalvoEditor::getOpenEditorCount();
    auto first = std::make_unique<test::TestEditor> (product);
    auto second = std::make_unique<test::TestEditor> (product);
    EXPECT_EQ (KalvoEditor::getOpenEditorCount(), countBefore + 2);
    EXPECT_EQ (&first->getLookAndFeel(), &second->getLookAndFeel()) << "one look-and-feel for all editors";
    // An open editor installs the shared look-and-feel as JUCE's default.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first->getLookAndFeel());

    auto* shared = &first->getLookAndFeel();
    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared) << "closing one of two keeps the default";
    second.reset();
    EXPECT_EQ (KalvoEditor::getOpenEditorCount(), countBefore);
    // Once the last editor closes, the default is no longer the editors' LookAndFeel type.
    EXPECT_EQ (dynamic_cast<LookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
        << "closing the last editor clears the default";
}

TEST (EditorGraphicsLibraries, ArePinnedOncePerProcess)
{
    testing::TestProduct product;
    test::TestEditor first (product);
    // Opening the first editor has already pinned the libraries, so a later call to
    // pinGraphicsLibrariesOnce returns false.
    EXPECT_TRUE (graphicsLibrariesArePinned());
    EXPECT_FALSE (pinGraphicsLibrariesOnce()) << "a later editor does not pin again";
}
}
}
