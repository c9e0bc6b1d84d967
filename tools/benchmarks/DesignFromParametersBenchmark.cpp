/*
 * Times designing every band of the plugin's QuirnProcessor from its parameters at 48 kHz, after
 * giving each band a type, slope, bslope and gain that vary with its index.
 */
#include <benchmark/benchmark.h>

#include "equalizer/engine/QuirnProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{

void setParameter (juce::RangedAudioParameter* parameter, float value)
{
    // The real value is mapped into the 0 to 1 range that setValueNotifyingHost takes.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** All sixteen bands from their parameters, every type and slope among them. */
void designSixteenBandsFromParameters (benchmark::State& state)
{
    std::unique_ptr<juce::AudioProcessor> plugin (createPluginFilter());
    auto* processor = dynamic_cast<quirn::QuirnProcessor*> (plugin.get());

    for (int band = 0; band < quirn::numBands; ++band)
    {
        auto& p = processor->bandParameters[(size_t) band];
        // Indices cycle with the band number: band 11 gets type 3, slope 2, bslope 1 and gain -9.
        setParameter (p.type, float (band % 8));
        setParameter (p.slope, float (band % 9));
        setParameter (p.bslope, float (band % 5));
        setParameter (p.gain, band % 2 == 0 ? 6.0f : -9.0f);
    }

    for (auto _ : state)
        for (int band = 0; band < quirn::numBands; ++band)
            benchmark::DoNotOptimize (processor->designBandFromParameters (band, 48000.0, true, 1e9));
}
BENCHMARK (designSixteenBandsFromParameters);

} // namespace
