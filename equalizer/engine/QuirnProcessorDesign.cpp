#include "QuirnProcessor.h"

#include "BandDesign.h"

#include <algorithm>

namespace quirn
{

CoefficientSet QuirnProcessor::designBandFromParameters (int band, double designSampleRate, bool includeDynamicGain,
                                                         double maximumFrequency) const noexcept
{
    if (band < 0 || band >= numBands)
        return {};

    const auto& p = bandParameters[(size_t) band];

    // The dynamic offset is added after the scale: "gainScale" scales only what the user set.
    auto gain = p.gain->get() * (gainScaleParameter->get() / 100.0f);
    if (includeDynamicGain)
        gain += dynamicGainDb[(size_t) band].load (std::memory_order_relaxed);

    const auto frequency = (float) std::min (maximumFrequency, (double) p.freq->get());

    return designBand (p.type->getIndex(), frequency, gain, p.q->get(), p.slope->getIndex(), p.bslope->getIndex(),
                       designSampleRate);
}

} // namespace quirn
