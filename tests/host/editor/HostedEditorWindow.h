#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace hosted
{
/** A plug-in instance's editor opened the way a host opens it: the instance creates it and the host
    shows it as the content of a desktop window of its own, which follows the editor's size. */
class HostedEditorWindow
{
public:
    /** Opens instance's editor at position on the screen; getEditor() is null when the instance has none. */
    HostedEditorWindow (juce::AudioPluginInstance& instance, juce::Point<int> position);
    /** Closes the editor first: a host deletes it before its instance. */
    ~HostedEditorWindow();

    /** The host-side editor, which embeds the plug-in's own view. */
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }
    /** The host resizes its window, and the editor in it. */
    void resizeWindow (int width, int height);
    /** The plug-in's own view as the X display holds it: its window id ("0x...") and bounds in the host's
        embedding window; empty before the plug-in attached it. */
    struct PluginView
    {
        juce::String window;
        juce::Rectangle<int> bounds;
    };
    PluginView getPluginView() const;
    /** Lets the window go of the editor and deletes it. */
    void close();

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::DocumentWindow window;
};

/** True while the X display holds the window id ("0x..."). */
bool xWindowExists (const juce::String& id);
}
