#pragma once

#include <atomic>

namespace kalvo
{
/** The display settings every spectrum analyzer of the process shares. They live until the plug-in is
    unloaded and are not saved; the settings menu writes them, each analyzer reads them every frame. */
struct SpectrumSettings
{
    /** Which feeds are shown: 0 pre + post, 1 post only, 2 pre only, 3 off. */
    std::atomic<int> analyzerMode { 0 };
    /** While set no analysis runs and the curves stand still. */
    std::atomic<bool> analyzerFreeze { false };
    /** 0 slow, 1 medium, 2 fast; any other value counts as medium. */
    std::atomic<int> analyzerSpeed { 1 };
    /** Level span in dB below the top edge; 0 keeps the analyzer's own bottom. */
    std::atomic<float> analyzerRange { 0.0f };
    /** Tilt in dB per octave around 1 kHz. */
    std::atomic<float> analyzerSlope { 4.5f };

    /** Back to the initial values. */
    void reset();
};

/** The settings of this process. */
SpectrumSettings& spectrumSettings();

/** Whether the pre feed is drawn in a mode, given which feeds have a FIFO. */
bool isPreFeedShown (int mode, bool hasPre, bool hasPost);

/** Whether the post feed is drawn in a mode, given which feeds have a FIFO. */
bool isPostFeedShown (int mode, bool hasPre, bool hasPost);
}
