/*
 * A single-line text field for the browser's filter. It turns Return, Escape, the arrows and the
 * page keys into callbacks and passes every other key to the TextEditor for normal editing.
 */
#include "framework/interface/PresetBrowser.h"

#include "framework/interface/Fonts.h"
#include "framework/interface/Theme.h"

namespace kalvo
{
namespace
{
// Page Up and Page Down move the selection this many preset rows.
constexpr int pageStep = 8;
}

PresetBrowser::SearchBox::SearchBox()
{
    setMultiLine (false);
    setReturnKeyStartsNewLine (false);
    setTextToShowWhenEmpty ("Search presets...", theme().textDim);
    setFont (interFont (14.0f, 0));
    setTitle ("Search presets");
}

// Every handled key returns true even without a callback, so the TextEditor never applies its own
// caret handling to these keys.
bool PresetBrowser::SearchBox::keyPressed (const juce::KeyPress& key)
{
    const auto call = [] (const std::function<void()>& callback)
    {
        if (callback)
            callback();
        return true;
    };
    const auto step = [this] (int delta)
    {
        if (onStep)
            onStep (delta);
        return true;
    };

    if (key == juce::KeyPress::returnKey)
        return call (onAccept);
    if (key == juce::KeyPress::escapeKey)
        return call (onCancel);
    if (key == juce::KeyPress::pageUpKey)
        return step (-pageStep);
    if (key == juce::KeyPress::pageDownKey)
        return step (pageStep);
    if (key == juce::KeyPress::upKey)
        return step (-1);
    if (key == juce::KeyPress::downKey)
        return step (1);
    return juce::TextEditor::keyPressed (key);
}
}
