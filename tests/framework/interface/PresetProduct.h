#pragma once

#include "framework/presets/UserFolders.h"
#include "framework/processor/KalvoProcessor.h"
#include "tests/support/TemporaryFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kalvo::test
{
/** A product with twelve factory presets in three categories of four, each setting "gain" its own way. */
class PresetProduct final : public KalvoProcessor
{
public:
    PresetProduct() : KalvoProcessor (makeLayout(), "Test", makePresets()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain",
                                                                 juce::NormalisableRange<float> (-12.0f, 12.0f), 0.0f));
        return layout;
    }

    static std::vector<FactoryPreset> makePresets()
    {
        const char* names[] { "Bright", "Dark", "Warm", "Wide", "Air", "Presence", "Sibilance", "Body",
                              "Glue", "Polish", "Loud", "Soft" };
        const char* categories[] { "Mix", "Vocal", "Master" };
        std::vector<FactoryPreset> presets;
        for (int i = 0; i < 12; ++i)
            presets.push_back ({ names[i], categories[i / 4], { { "gain", (float) (i + 1) } }, {} });
        return presets;
    }

    void prepareEffect (double, int) override {}
    void processEffect (juce::AudioBuffer<float>&, const juce::AudioBuffer<float>*) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    /** The real value of "gain". */
    float gain() const { return parameters.getRawParameterValue ("gain")->load(); }

    /** Sets "gain" inside one change gesture, as a control does. */
    void editGain (float value)
    {
        auto* parameter = parameters.getParameter ("gain");
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
};

/** A PresetProduct whose documents folder and trash lie in a temporary folder of its own. */
struct IsolatedPresetProduct
{
    TemporaryFolder root;
    std::unique_ptr<PresetProduct> product = make (root);

    /** Where deleted files go. */
    juce::File trashFiles() const { return root.get().getChildFile ("share/Trash/files"); }

    /** The entry index of a preset name, -1 when not listed. */
    int indexOf (const juce::String& name) const
    {
        const auto& entries = product->presetManager.getEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name)
                return static_cast<int> (i);
        return -1;
    }

    /** Delivers the change messages of the preset manager, the undo history and the A/B compare now. */
    void deliverChanges() const
    {
        product->presetManager.dispatchPendingMessages();
        product->undoManager.dispatchPendingMessages();
        product->abCompare.dispatchPendingMessages();
    }

private:
    static std::unique_ptr<PresetProduct> make (const TemporaryFolder& folder)
    {
        const UserFolders::ScopedOverride folders ({ folder.get().getChildFile ("Documents"),
                                                     folder.get().getChildFile ("share") });
        return std::make_unique<PresetProduct>();
    }
};

/** The child of parent (searched in depth) of type T whose title is title; null when there is none. */
template <typename T>
T* findTitled (juce::Component& parent, const juce::String& title)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<T*> (child); match != nullptr && child->getTitle() == title)
            return match;
        if (auto* nested = findTitled<T> (*child, title))
            return nested;
    }
    return nullptr;
}

/** Runs the posted messages (closes and deletes that components post to themselves). */
inline void runPostedMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
}
