/*
 * Draws the analyzer grid on a SpectrumScale. Vertical lines fall at 1 to 9 steps of each decade,
 * with 100 Hz, 1 kHz and 10 kHz stronger, and horizontal lines fall every 12 dB, with 0 dB
 * stronger. All lines go down before the labels, which share one font and the secondary text
 * colour. Every line and label position is rounded to whole pixels so that 1 px lines stay sharp.
 */
#include "framework/interface/SpectrumGrid.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/Fonts.h"

#include <cmath>

namespace kalvo
{
namespace
{
constexpr float levelStepDb = 12.0f;
constexpr float labelInset = 3.0f;
constexpr float levelLabelWidth = 34.0f, levelLabelRightGap = 4.0f;

bool isDecade (float frequency)
{
    // The exact comparison works because the table holds exact whole numbers.
    return frequency == 100.0f || frequency == 1000.0f || frequency == 10000.0f;
}

bool inSpan (const SpectrumScale& scale, float frequency)
{
    return frequency >= scale.minFrequency && frequency <= scale.maxFrequency;
}

void drawFrequencyLines (juce::Graphics& g, const SpectrumScale& scale, const Theme& palette)
{
    // The table spans 20 Hz to 20 kHz. Only the entries inside the scale's span are drawn.
    static constexpr float frequencies[] { 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500, 600,
                                           700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000,
                                           10000, 20000 };
    const auto soft = palette.tintSoft.withMultipliedAlpha (0.75f);
    const auto strong = palette.tint.withMultipliedAlpha (0.85f);
    for (const auto frequency : frequencies)
        if (inSpan (scale, frequency))
        {
            g.setColour (isDecade (frequency) ? strong : soft);
            // Rounding x puts each 1 px line on a single pixel column.
            g.fillRect (std::round (scale.xForFrequency (frequency)), scale.area.getY(), 1.0f, scale.area.getHeight());
        }
}

float firstLevelLine (const SpectrumScale& scale)
{
    // Returns the first multiple of 12 at or above the bottom. For example, -90 gives ceil(-7.5) ×
    // 12 = -84.
    return std::ceil (scale.bottomDb / levelStepDb) * levelStepDb;
}

void drawLevelLines (juce::Graphics& g, const SpectrumScale& scale, const Theme& palette)
{
    const auto soft = palette.tintSoft.withMultipliedAlpha (0.9f);
    const auto strong = palette.tint.withMultipliedAlpha (0.85f);
    // With the default -84 to 6 dB, lines fall at -84, -72 and so on up to 0. The next step, 12,
    // is past the top.
    for (auto level = firstLevelLine (scale); level <= scale.topDb; level += levelStepDb)
    {
        // Stepping by 12 from a multiple of 12 stays exact in float, so the 0 dB line matches.
        g.setColour (level == 0.0f ? strong : soft);
        g.fillRect (scale.area.getX(), std::round (scale.yForLevel (level)), scale.area.getWidth(), 1.0f);
    }
}

void drawFrequencyLabels (juce::Graphics& g, const SpectrumScale& scale, const juce::Font& font)
{
    static constexpr std::pair<float, const char*> labels[] { { 50.0f, "50" },   { 100.0f, "100" }, { 200.0f, "200" },
                                                              { 500.0f, "500" }, { 1000.0f, "1k" }, { 2000.0f, "2k" },
                                                              { 5000.0f, "5k" }, { 10000.0f, "10k" } };
    const auto& area = scale.area;
    const auto height = font.getHeight() + 2.0f;
    for (const auto& [frequency, text] : labels)
    {
        if (! inSpan (scale, frequency))
            continue;
        const auto width = font.getStringWidthFloat (text) + 2.0f;
        // Labels are centred on their line but pushed inside the inset near the edges. For
        // example, the 50 Hz label shifts right when it lies close to the left edge.
        const auto left = juce::jlimit (area.getX() + labelInset, area.getRight() - labelInset - width,
                                        std::round (scale.xForFrequency (frequency)) - width * 0.5f);
        drawTextSqueezed (g, text, { left, area.getBottom() - labelInset - height, width, height },
                          juce::Justification::centred, false);
    }
}

void drawLevelLabels (juce::Graphics& g, const SpectrumScale& scale, const juce::Font& font)
{
    const auto& area = scale.area;
    const auto textHeight = font.getHeight();
    const auto height = textHeight + 2.0f;
    // Each level label is right-aligned in a 34 px box that ends 4 px from the right edge.
    const auto left = area.getRight() - levelLabelRightGap - levelLabelWidth;
    for (auto level = firstLevelLine (scale); level <= scale.topDb; level += levelStepDb)
    {
        const auto y = std::round (scale.yForLevel (level));
        // Labels too near the top would be cut; those near the bottom would meet the frequency labels.
        if (y - area.getY() <= textHeight * 0.5f + 1.0f || area.getBottom() - y <= textHeight * 1.5f + 3.0f)
            continue;
        drawTextSqueezed (g, juce::String (juce::roundToInt (level)), { left, y - height * 0.5f, levelLabelWidth, height },
                          juce::Justification::centredRight, false);
    }
}
}

void drawSpectrumGrid (juce::Graphics& g, const SpectrumScale& scale, const Theme& palette)
{
    drawFrequencyLines (g, scale, palette);
    drawLevelLines (g, scale, palette);

    const auto font = condensedFont (12.0f, 1, true);
    g.setFont (font);
    g.setColour (palette.textSecondary);
    drawFrequencyLabels (g, scale, font);
    drawLevelLabels (g, scale, font);
}
}
