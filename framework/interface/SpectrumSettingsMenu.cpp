/*
 * Builds the analyzer's popup menu from the process-wide settings. The ticks reflect the values
 * read while the menu is built, and each item's callback writes the shared atomic when chosen. The
 * sections run mode, speed with freeze, range, slope, and reset, with separators between them.
 */
#include "framework/interface/SpectrumSettingsMenu.h"

#include "framework/interface/SpectrumSettings.h"

#include <cmath>

namespace kalvo
{
namespace
{
constexpr float defaultSlope = 4.5f;

void addModeItems (juce::PopupMenu& menu, bool bothFeeds)
{
    auto& settings = spectrumSettings();
    const auto mode = settings.analyzerMode.load();
    auto addMode = [&] (const juce::String& text, int value)
    { menu.addItem (text, true, mode == value, [value] { spectrumSettings().analyzerMode = value; }); };

    // With one feed only modes 0 and 3 are offered, and the show functions draw that single feed
    // in mode 0.
    addMode (bothFeeds ? "Show pre + post" : "Show", 0);
    if (bothFeeds)
    {
        addMode ("Show post only", 1);
        addMode ("Show pre only", 2);
    }
    addMode ("Off", 3);
}

void addSpeedItems (juce::PopupMenu& menu)
{
    auto& settings = spectrumSettings();
    menu.addItem ("Freeze", true, settings.analyzerFreeze.load(),
                  [] { spectrumSettings().analyzerFreeze = ! spectrumSettings().analyzerFreeze.load(); });

    const auto speed = settings.analyzerSpeed.load();
    const std::pair<const char*, int> speeds[] { { "Speed: slow", 0 }, { "Speed: medium (default)", 1 }, { "Speed: fast", 2 } };
    for (const auto& [text, value] : speeds)
        menu.addItem (text, true, speed == value, [value = value] { spectrumSettings().analyzerSpeed = value; });
}

void addRangeItems (juce::PopupMenu& menu)
{
    const auto range = spectrumSettings().analyzerRange.load();
    menu.addItem ("Range: default", true, range == 0.0f, [] { spectrumSettings().analyzerRange = 0.0f; });
    for (const auto value : { 60.0f, 90.0f, 120.0f })
        menu.addItem ("Range: " + juce::String (juce::roundToInt (value)) + " dB", true, range == value,
                      [value] { spectrumSettings().analyzerRange = juce::jlimit (0.0f, 140.0f, value); });
}

void addSlopeItems (juce::PopupMenu& menu)
{
    const auto slope = spectrumSettings().analyzerSlope.load();
    for (const auto value : { 0.0f, 3.0f, defaultSlope, 6.0f })
    {
        const auto isDefault = value == defaultSlope;
        // The default shows one decimal ("4.5"), while the others show whole numbers ("3").
        const auto text = "Slope: " + juce::String (value, isDefault ? 1 : 0) + " dB/oct" + (isDefault ? " (default)" : "");
        // A small tolerance keeps float rounding from dropping the tick.
        menu.addItem (text, true, std::abs (slope - value) < 0.01f,
                      [value] { spectrumSettings().analyzerSlope = juce::jlimit (0.0f, 9.0f, value); });
    }
}
}

juce::PopupMenu createSpectrumSettingsMenu (bool hasPre, bool hasPost)
{
    juce::PopupMenu menu;
    addModeItems (menu, hasPre && hasPost);
    menu.addSeparator();
    addSpeedItems (menu);
    menu.addSeparator();
    addRangeItems (menu);
    menu.addSeparator();
    addSlopeItems (menu);
    menu.addSeparator();
    // Resetting restores all five settings.
    menu.addItem ("Reset analyzer", [] { spectrumSettings().reset(); });
    return menu;
}
}
