/*
 * Checks the font helpers: the face, height and tracking each role produces, the clamping of the
 * condensed typeface index, and the sharing of parsed typefaces. It also checks equal digit widths
 * in the value font, and that a LookAndFeel maps JUCE's default font name to Roboto Condensed
 * Medium for as long as it is the default.
 */
#include "framework/interface/Fonts.h"
#include "framework/interface/LookAndFeel.h"
#include "framework/interface/SharedLookAndFeel.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
// One expectation row: call is the label printed on failure, and the other fields are the expected
// typeface name, style, height and extra kerning factor.
struct FontRow
{
    const char* call;
    juce::Font font;
    const char* family;
    const char* style;
    float height;
    float kerning;
};

TEST (Fonts, FaceHeightAndTrackingPerRole)
{
    // From the rows, interFont maps weight 0 to Regular, 1 to Medium, 2 to SemiBold, and 7 to
    // Bold, while -1 maps to Regular. Its 11.5 becomes 12.5. valueFont's 9 gives 11 × 1.355, its
    // 11 gives 16.26 (12 × 1.355), and both 12 and 13 give 13 × 1.355. condensedFont(10) gives 10
    // × 1.355 for every weight, and only weight 4 turns Bold.
    const FontRow rows[] {
        { "interFont(11.5, 2)", interFont (11.5f, 2), "Inter", "SemiBold", 12.5f, 0.0f },
        { "interFont(12.5, 0)", interFont (12.5f, 0), "Inter", "Regular", 12.5f, 0.0f },
        { "interFont(16, 2)", interFont (16.0f, 2), "Inter", "SemiBold", 16.0f, 0.0f },
        { "interFont(14, 1)", interFont (14.0f, 1), "Inter", "Medium", 14.0f, 0.0f },
        { "interFont(14, 7)", interFont (14.0f, 7), "Inter", "Bold", 14.0f, 0.0f },
        { "interFont(14, -1)", interFont (14.0f, -1), "Inter", "Regular", 14.0f, 0.0f },
        { "textFont(13, 3)", textFont (13.0f, 3), "Inter", "Bold", 13.0f, 0.0f },
        { "valueFont(12, 2)", valueFont (12.0f, 2), "Roboto Condensed", "Medium", 13.0f * 1.355f, 0.02f },
        { "valueFont(9, 2)", valueFont (9.0f, 2), "Roboto Condensed", "Medium", 11.0f * 1.355f, 0.02f },
        { "valueFont(13, 2)", valueFont (13.0f, 2), "Roboto Condensed", "Medium", 13.0f * 1.355f, 0.02f },
        { "valueFont(11, 2)", valueFont (11.0f, 2), "Roboto Condensed", "Medium", 16.26f, 0.02f },
        { "condensedFont(10, 3)", condensedFont (10.0f, 3, false), "Roboto Condensed", "Medium", 13.55f, 0.02f },
        { "condensedFont(10, 0)", condensedFont (10.0f, 0, false), "Roboto Condensed", "Medium", 13.55f, 0.02f },
        { "condensedFont(10, 4)", condensedFont (10.0f, 4, false), "Roboto Condensed", "Bold", 13.55f, 0.02f },
        { "handwritingFont(32, false)", handwritingFont (32.0f, false), "Sedgwick Ave", "Regular", 32.0f, 0.0f },
        { "handwritingFont(31, true)", handwritingFont (31.0f, true), "Sedgwick Ave Display", "Regular", 31.0f, 0.0f },
    };
    for (const auto& row : rows)
    {
        const auto typeface = row.font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr) << row.call;
        EXPECT_EQ (typeface->getName(), juce::String (row.family)) << row.call;
        EXPECT_EQ (typeface->getStyle(), juce::String (row.style)) << row.call;
        EXPECT_NEAR (row.font.getHeight(), row.height, 1.0e-3f) << row.call;
        EXPECT_NEAR (row.font.getExtraKerningFactor(), row.kerning, 1.0e-6f) << row.call;
    }
}

TEST (Fonts, CondensedTypefaceIndexIsClamped)
{
    // Out-of-range indices clamp to the ends: -3 reads as Medium, and 9 reads like 1, as Bold.
    EXPECT_EQ (condensedTypeface (-3)->getStyle(), "Medium");
    EXPECT_EQ (condensedTypeface (1)->getStyle(), "Bold");
    EXPECT_EQ (condensedTypeface (9)->getStyle(), "Bold");
}

TEST (Fonts, TypefacesAreParsedOncePerProcess)
{
    // The same typeface pointer at two heights shows that the face is parsed once and shared.
    EXPECT_EQ (interFont (12.0f, 1).getTypefacePtr(), interFont (20.0f, 1).getTypefacePtr());
}

TEST (Fonts, ValueDigitsShareOneWidth)
{
    // Values change digit by digit while a knob turns; their text must not jitter.
    const auto font = valueFont (12.0f, 2);
    // Every digit is measured against the width of "0", so any digit that differs is named in the
    // failure.
    const auto zeroWidth = font.getStringWidthFloat ("0");
    for (const char* digit : { "1", "2", "3", "4", "5", "6", "7", "8", "9" })
        EXPECT_FLOAT_EQ (font.getStringWidthFloat (digit), zeroWidth) << "digit " << digit;
}

TEST (Fonts, DefaultNameRendersInCondensedMediumThroughTheLookAndFeel)
{
    LookAndFeel lookAndFeel;
    // The default look-and-feel is global state, so it is reset to nullptr at the end; otherwise
    // later tests would keep seeing the condensed face.
    setDefaultLookAndFeel (&lookAndFeel);

    const juce::Font plain (14.0f);
    const juce::Font bold (14.0f, juce::Font::bold);
    // Plain and bold both resolve to the Medium style, so the bold flag does not select a Bold
    // face here.
    for (const auto& font : { plain, bold })
    {
        const auto typeface = font.getTypefacePtr();
        EXPECT_EQ (typeface->getName(), "Roboto Condensed");
        EXPECT_EQ (typeface->getStyle(), "Medium") << "bold: " << font.isBold();
    }

    setDefaultLookAndFeel (nullptr);
    EXPECT_NE (juce::Font (14.0f).getTypefacePtr()->getName(), "Roboto Condensed")
        << "the default name must resolve again once the look-and-feel is gone";
}
}
}
