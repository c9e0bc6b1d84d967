/*
 * Sets up the equalizer processor: the base is given the layout and factory presets, then the
 * constructor caches typed pointers to the global and band parameters and makes each band's
 * switches report changes. Also makes the editor and the plugin instance the host asks for.
 */
#include "QuirnProcessor.h"

#include "FactoryPresets.h"
#include "ParameterLayout.h"
#include "equalizer/editor/QuirnEditor.h"
#include "framework/interface/Theme.h"

namespace quirn
{
namespace
{
template <typename Parameter>
Parameter* findParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // dynamic_cast gives null when the ID holds another parameter type, which the assertion
    // catches only in debug builds.
    auto* parameter = dynamic_cast<Parameter*> (state.getParameter (id));
    jassert (parameter != nullptr); // every ID comes from createLayout
    return parameter;
}
}

QuirnProcessor::QuirnProcessor()
    : KalvoProcessor (createLayout(), "Quirn", makeFactoryPresets())
{
    for (auto& gain : dynamicGainDb)
        gain.store (0.0f);

    outputParameter = findParameter<juce::AudioParameterFloat> (parameters, outputId);
    gainScaleParameter = findParameter<juce::AudioParameterFloat> (parameters, gainScaleId);
    autoGainParameter = findParameter<juce::AudioParameterBool> (parameters, autoGainId);
    for (int slot = 0; slot < numBands; ++slot)
    {
        auto& band = bandParameters[(size_t) slot] = BandParameters::find (parameters, slot);
        // All bands' on and byp switches feed the one shared counter bandSwitchChanges, so a
        // single compare can show that any switch changed while bands were idle.
        band.on->countChangesIn (bandSwitchChanges);
        band.byp->countChangesIn (bandSwitchChanges);
    }
}

QuirnProcessor::~QuirnProcessor() = default;

juce::AudioProcessorEditor* QuirnProcessor::createEditor()
{
    // The product skin is forced before the editor is built.
    kalvo::forcedSkin() = kalvo::productSkin;
    return new QuirnEditor (*this);
}

void QuirnProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    KalvoProcessor::setStateInformation (data, sizeInBytes);
}
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new quirn::QuirnProcessor();
}
