#pragma once

#include "framework/interface/SpectrumEngine.h"
#include "framework/processor/AnalyzerFifo.h"

#include <vector>

namespace kalvo
{
/** One analyzer input: drains an AnalyzerFifo on the message thread into its spectrum engine. While it
    lives and is active the FIFO is marked as read, so that the processor feeds it. */
class AnalyzerFeed
{
public:
    /** A feed on source, which may be null (the feed then never shows anything). */
    explicit AnalyzerFeed (AnalyzerFifo* source);
    /** Tells the FIFO that nobody reads it any more. */
    ~AnalyzerFeed();

    AnalyzerFeed (const AnalyzerFeed&) = delete;
    AnalyzerFeed& operator= (const AnalyzerFeed&) = delete;

    /** Switches the feed and its FIFO on or off; switching on starts over from silence. */
    void setActive (bool on);

    /** Drains the FIFO and runs one analysis step over pointCount points spanning the frequencies;
        true when the curves changed. After a change of the stream's sample rate the samples waiting
        and the analysis so far are dropped, the curves kept. */
    bool pull (float minFrequency, float maxFrequency, int pointCount, float dt, const SpeedPreset& preset);

    /** Whether the feed has a FIFO. */
    bool hasSource() const noexcept { return source != nullptr; }
    /** Whether the feed reads its FIFO. */
    bool isActive() const noexcept { return active; }
    /** The analysis of the feed. */
    const SpectrumEngine& getEngine() const noexcept { return engine; }
    /** The sample rate the analysis reads its samples at, 0 without a FIFO. */
    double getSampleRate() const noexcept { return sampleRate; }

private:
    /** Empties the FIFO without analysing what it held. */
    void dropWaitingSamples();

    AnalyzerFifo* source;
    SpectrumEngine engine;
    std::vector<float> scratch;
    bool active = true;
    double sampleRate = 0.0;
};
}
