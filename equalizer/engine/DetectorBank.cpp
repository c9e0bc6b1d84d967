#include "equalizer/engine/DetectorBank.h"

#include "equalizer/engine/ChainKernels.h"
#include "equalizer/engine/DetectorLanes.h"
#include "equalizer/engine/PeakFollower.h"
#include "equalizer/engine/StereoPlacement.h"

#include <algorithm>

namespace quirn
{

float* DetectorBank::add (BandState& band, int placement)
{
    if (count >= maxBands)
        return nullptr;
    const int b = count++;
    lanesSet = false;
    bands[b] = &band;
    placements[b] = placement;
    load (b);
    return &inputs[0][2 * b];
}

void DetectorBank::reload()
{
    for (int b = 0; b < count; ++b)
        load (b);
}

void DetectorBank::load (int b)
{
    // The band's lanes take its detector now; run decides which channels it reads. A copy
    // first, so that the stores need no check of the band against the lanes.
    const auto& band = *bands[b];
    const Svf detector = band.detector;
    const auto& c = detector.coefficients;
    for (int channel = 0; channel < 2; ++channel)
    {
        const int lane = 2 * b + channel;
        lanes.a1[lane] = c.a1;
        lanes.a2[lane] = c.a2;
        lanes.a3[lane] = c.a3;
        lanes.m0[lane] = c.m0;
        lanes.m1[lane] = c.m1;
        lanes.m2[lane] = c.m2;
        lanes.state1[lane] = detector.state1[channel];
        lanes.state2[lane] = detector.state2[channel];
    }
    lanes.envelope[b] = band.envelope;
    lanes.attack[b] = band.attackCoefficient;
    lanes.release[b] = band.releaseCoefficient;
}

void DetectorBank::setLanes (bool stereoInput)
{
    auto& svf = lanes;
    for (int b = 0; b < maxBands; ++b)
    {
        // The lanes past the last band rest: no channel, zero states, zero level. An unused
        // lane sees silence from zero states, so its coefficients change nothing.
        const bool present = b < count;
        for (int channel = 0; channel < 2; ++channel)
        {
            const int lane = 2 * b + channel;
            const bool used = present && (stereoInput ? placements[b] != (channel == 0 ? placementRight : placementLeft)
                                                      : channel == 0);
            svf.used[lane] = used ? -1 : 0;
            svf.state1[lane] = present ? svf.state1[lane] : 0.0f;
            svf.state2[lane] = present ? svf.state2[lane] : 0.0f;
        }
        svf.envelope[b] = present ? svf.envelope[b] : 0.0f;
        svf.rightFirst[b] = present && stereoInput && placements[b] == placementRight ? -1 : 0;
    }
    lanesSet = true;
    lanesStereo = stereoInput;
}

void DetectorBank::run (int numFrames, bool stereoInput)
{
    if (count == 0)
        return;
    const int groups = (count + 3) / 4;
    auto& svf = lanes;
    // The lanes past the last band stay at rest from one run of the same bands to the next.
    if (! lanesSet || lanesStereo != stereoInput)
        setLanes (stereoInput);
    // load takes both channels of a band; a lane without a channel rests.
    for (int lane = 0; lane < 2 * count; ++lane)
    {
        svf.state1[lane] = svf.used[lane] != 0 ? svf.state1[lane] : 0.0f;
        svf.state2[lane] = svf.used[lane] != 0 ? svf.state2[lane] : 0.0f;
    }

    const int n = std::min (numFrames, maxFrames);
    switch (activeKernelPath())
    {
        case KernelPath::avx512: runDetectorLanesAvx512 (svf, &inputs[0][0], n, groups); break;
        case KernelPath::avx2: runDetectorLanesAvx2 (svf, &inputs[0][0], n, groups); break;
        case KernelPath::sse2: runDetectorLanesSse2 (svf, &inputs[0][0], n, groups); break;
    }

    for (int b = 0; b < count; ++b)
    {
        auto& band = *bands[b];
        for (int channel = 0; channel < 2; ++channel)
        {
            const int lane = 2 * b + channel;
            if (svf.used[lane] != 0)
            {
                band.detector.state1[channel] = svf.state1[lane];
                band.detector.state2[channel] = svf.state2[lane];
            }
        }
        band.envelope = settleEnvelope (svf.envelope[b]);
    }
}

} // namespace quirn
