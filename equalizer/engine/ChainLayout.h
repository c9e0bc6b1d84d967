#pragma once

namespace quirn
{

// How one run of the stage chain holds its bands, in order: each band's stages, the lanes they
// filter, and whether its fade mixes at its stage and its first stage feeds its detector. Two
// runs with the same layout differ only in the stages' states, coefficients and fades.
struct ChainLayout
{
    static constexpr int maxBands = 16;

    // One band's place in the chain.
    struct Band
    {
        int index;         // the band's slot
        int stages;        // its stages, one after the other in the chain
        int placement;     // its stereo placement
        bool left, right;  // the chain lanes it filters
        bool movesStates;  // its states sit in lane 0 but it filters the right lane
        bool mixes;        // its one stage mixes its enable fade
        bool tapped;       // its first stage feeds its detector
    };

    // The bands that filter a lane.
    Band bands[maxBands];
    int count = 0;
    // Per band given to the run, in order, all that decides its place, in one number.
    int keys[maxBands];
    int keyCount = 0;
    bool stereoInput = false;
    // The chain runs on (mid, side) frames.
    bool onMidSide = false;
};

} // namespace quirn
