/*
 * Opens a plug-in instance's editor inside a JUCE DocumentWindow as a host would. It finds the
 * plug-in's own X11 view by running xwininfo on the host editor's embedding window. The
 * constructor creates and shows the editor, close() detaches it from the window before deleting
 * it, and the destructor calls close(). xWindowExists uses the same xwininfo helper to tell
 * whether an X window id is still on the display.
 */
#include "HostedEditorWindow.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <regex>

namespace hosted
{
namespace
{
// Returns xwininfo's output; succeeded is true only when the process started, finished within 5
// seconds and exited with 0.
juce::String xwininfo (const juce::StringArray& arguments, bool& succeeded)
{
    juce::StringArray command { "xwininfo" };
    command.addArray (arguments);
    juce::ChildProcess process;
    succeeded = false;
    if (! process.start (command))
        return {};
    const auto output = process.readAllProcessOutput();
    succeeded = process.waitForProcessToFinish (5000) && process.getExitCode() == 0;
    return output;
}

/** The first child window that xwininfo lists under parent, with its bounds. */
HostedEditorWindow::PluginView firstChildOf (const juce::String& parent)
{
    bool listed = false;
    const auto listing = juce::StringArray::fromLines (xwininfo ({ "-children", "-id", parent }, listed));
    if (! listed)
        return {};
    // Matches an indented child line: group 1 is the hex window id, then after the closing
    // parenthesis comes WIDTHxHEIGHT+X+Y, so "... 1100x720+0+0" gives bounds (0, 0, 1100, 720);
    // offsets may be negative.
    const std::regex child (R"(^\s+(0x[0-9a-f]+) .*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))");
    for (const auto& line : listing)
    {
        std::smatch found;
        const auto text = line.toStdString();
        // The first matching line wins; a failed listing or no match gives an empty PluginView.
        if (std::regex_search (text, found, child))
            return { found[1].str(), { std::stoi (found[4].str()), std::stoi (found[5].str()),
                                       std::stoi (found[2].str()), std::stoi (found[3].str()) } };
    }
    return {};
}
}

HostedEditorWindow::HostedEditorWindow (juce::AudioPluginInstance& instance, juce::Point<int> position)
    : editor (instance.createEditorIfNeeded()), window (instance.getName(), juce::Colours::black, 0)
{
    // Without an editor the window is left hidden and empty.
    if (editor == nullptr)
        return;
    // Non-owned content keeps the editor's ownership in the unique_ptr; true makes the window take
    // the editor's size.
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (position);
    window.setVisible (true);
}

HostedEditorWindow::~HostedEditorWindow()
{
    close();
}

void HostedEditorWindow::resizeWindow (int width, int height)
{
    window.setSize (width, height);
}

HostedEditorWindow::PluginView HostedEditorWindow::getPluginView() const
{
    // The host's editor embeds the plug-in's view through the X11 embedding component it holds.
    auto* embedding = editor != nullptr ? dynamic_cast<juce::XEmbedComponent*> (editor->getChildComponent (0)) : nullptr;
    // A host window id of 0 means the embedding has no window yet, so there is nothing to list.
    if (embedding == nullptr || embedding->getHostWindowID() == 0)
        return {};
    return firstChildOf ("0x" + juce::String::toHexString ((juce::int64) embedding->getHostWindowID()));
}

void HostedEditorWindow::close()
{
    // The content is cleared before the editor is deleted, so the window never refers to a deleted
    // component.
    window.clearContentComponent();
    editor.reset();
}

bool xWindowExists (const juce::String& id)
{
    bool exists = false;
    xwininfo ({ "-id", id }, exists);
    return exists;
}
}
