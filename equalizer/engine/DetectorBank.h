#pragma once

#include "equalizer/engine/BandState.h"
#include "equalizer/engine/DetectorLanes.h"

namespace quirn
{

// The level detectors of up to sixteen bands, run side by side over one piece of at most
// one grid cell: each band's Svf and peak follower compute exactly what runBandDetector
// computes, but the bands share each instruction (sixteen, eight or four lanes at a time on
// the AVX-512, AVX2 and baseline kernel paths). The inputs are stereo frames in one table, so that the stage
// chain can tap them straight in.
class DetectorBank
{
public:
    static constexpr int maxBands = 16;
    static constexpr int maxFrames = 32;
    // Floats from one frame of a band's input to the next.
    static constexpr int frameStride = 2 * maxBands;

    // Forgets the bands added.
    void clear()
    {
        count = 0;
        lanesSet = false;
    }

    // Adds a band with its stereo placement (Stereo, Left or Right; a mono input is read
    // from the left); returns where its input frames go: frame j's left and right at
    // j x frameStride and the float after it. Null when the bank is full.
    float* add (BandState& band, int placement);

    // Takes every added band's detector, states and envelope again, as add took them: for a
    // run of the same bands with the same placements as the last.
    void reload();

    // Runs every band's detector over numFrames (at most maxFrames) frames of its input and
    // leaves its states and envelope in the band.
    void run (int numFrames, bool stereoInput);

private:
    // Puts band b's detector, states and envelope into its lanes.
    void load (int b);
    // Sets which lanes carry a channel, for the bands added on an input of the kind given.
    void setLanes (bool stereoInput);

    alignas (64) float inputs[maxFrames][2 * maxBands] {};
    DetectorLanes lanes {};
    BandState* bands[maxBands] {};
    int placements[maxBands] {};
    int count = 0;
    // The lanes are set for the bands added, on a stereo input when lanesStereo.
    bool lanesSet = false, lanesStereo = false;
};

} // namespace quirn
