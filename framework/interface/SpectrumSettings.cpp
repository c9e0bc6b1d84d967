#include "framework/interface/SpectrumSettings.h"

namespace kalvo
{
void SpectrumSettings::reset()
{
    analyzerMode = 0;
    analyzerFreeze = false;
    analyzerSpeed = 1;
    analyzerRange = 0.0f;
    analyzerSlope = 4.5f;
}

SpectrumSettings& spectrumSettings()
{
    static SpectrumSettings settings;
    return settings;
}

// A feed without a FIFO is never shown, so that a single-feed analyzer draws its one feed as the main one.
bool isPreFeedShown (int mode, bool hasPre, bool hasPost)
{
    return hasPre && (mode == 0 || mode == 2 || (mode == 1 && ! hasPost));
}

bool isPostFeedShown (int mode, bool hasPre, bool hasPost)
{
    return hasPost && (mode == 0 || mode == 1 || (mode == 2 && ! hasPre));
}
}
