#include "framework/interface/AnalyzerFeed.h"

namespace kalvo
{
AnalyzerFeed::AnalyzerFeed (AnalyzerFifo* fifo) : source (fifo)
{
    if (source == nullptr)
        return;
    scratch.resize ((size_t) AnalyzerFifo::capacity);
    // What an earlier feed left unread may be from long ago: it is not the signal of now.
    dropWaitingSamples();
    sampleRate = source->getSampleRate();
    source->setActive (true);
}

AnalyzerFeed::~AnalyzerFeed()
{
    if (source != nullptr)
        source->setActive (false);
}

void AnalyzerFeed::setActive (bool on)
{
    if (source == nullptr || on == active)
        return;
    active = on;
    if (on)
    {
        // What waits in the FIFO was written before the pause: it is not the signal of now.
        dropWaitingSamples();
        engine.restart();
    }
    source->setActive (on);
}

void AnalyzerFeed::dropWaitingSamples()
{
    source->read (scratch.data(), AnalyzerFifo::capacity);
}

bool AnalyzerFeed::pull (float minFrequency, float maxFrequency, int pointCount, float dt, const SpeedPreset& preset)
{
    if (source == nullptr || pointCount <= 0 || ! active)
        return false;
    engine.setPoints (minFrequency, maxFrequency, pointCount);
    // Compared as analysed: a rate that is no number, which never equals itself, would
    // otherwise count as a change on every frame and throw every sample away.
    if (const auto rate = source->getSampleRate();
        SpectrumEngine::usableSampleRate (rate) != SpectrumEngine::usableSampleRate (sampleRate))
    {
        // Samples and bins of the old rate read at the new one would show their spectrum at the wrong frequencies.
        sampleRate = rate;
        dropWaitingSamples();
        engine.reset (0);
    }
    const auto count = source->read (scratch.data(), AnalyzerFifo::capacity);
    engine.write (scratch.data(), count);
    return engine.update (dt, sampleRate, preset);
}
}
