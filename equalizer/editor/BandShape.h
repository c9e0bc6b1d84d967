#pragma once

namespace quirn
{
/** True when a band of this "type" index and "slope" index has a Q the display's gestures may change:
    bells, notches and band passes always, shelves and cuts only steeper than 6 dB/oct, tilt shelves never. */
bool hasQ (int type, int slopeIndex);
}
