#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kalvo::test
{
/** Lets the message loop handle what the X server has sent in the last few milliseconds. */
inline void dispatchBriefly()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

/** Drives the real pointer and keyboard of the X display; true when xdotool ran and succeeded. */
inline bool xdotool (const juce::StringArray& arguments)
{
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);
    juce::ChildProcess process;
    return process.start (command, 0) && process.waitForProcessToFinish (5000) && process.getExitCode() == 0;
}

/** Moves the real pointer to a point on the screen. */
inline bool pointerTo (juce::Point<int> screen)
{
    return xdotool ({ "mousemove", juce::String (screen.x), juce::String (screen.y) });
}

/** A real left click at the centre of component, optionally with Alt held. */
inline bool realClick (juce::Component& component, bool withAlt = false)
{
    if (! pointerTo (component.getScreenBounds().getCentre()))
        return false;
    dispatchBriefly();
    const auto clicked = withAlt ? xdotool ({ "keydown", "Alt_L", "click", "1", "keyup", "Alt_L" })
                                 : xdotool ({ "click", "1" });
    dispatchBriefly();
    return clicked;
}

/** True when the process has an X display to open windows on. */
inline bool haveDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
}
