#pragma once

namespace quirn
{

// A band's stereo placement ("stereo" choice index).
enum Placement : int
{
    placementStereo = 0,
    placementLeft = 1,
    placementRight = 2,
    placementMid = 3,
    placementSide = 4
};

} // namespace quirn
