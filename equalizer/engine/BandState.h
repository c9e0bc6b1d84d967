#pragma once

#include "equalizer/engine/BiquadCascade.h"
#include "equalizer/engine/LogGlide.h"
#include "equalizer/engine/Svf.h"

namespace quirn
{

// Everything one band needs on the audio thread: its live and outgoing filters, smoothed
// settings, enable fade, coefficient glide and the detector of its dynamics.
struct BandState
{
    BiquadCascade cascade;                   // the live filter
    BiquadCascade previousCascade;           // the outgoing filter of a type or slope change
    float cascadeFade = 1.0f;                // progress of the fade from previousCascade; 1 = none
    float cascadeFadeBase = 1.0f;            // cascadeFade at the start of the grid cell
    float smoothedFrequency = 1000.0f;       // Hz
    float smoothedGain = 0.0f;               // dB, already scaled by "gainScale"
    float smoothedQ = 1.0f;
    int designedType = 0;                    // type index of the current design
    int designedSlope = 1;                   // slope index of the current design
    int designedBellSlope = 0;               // bell slope index of the current design
    float enable = 0.0f;                     // enable fade reached at the end of the cell
    float enableStart = 0.0f;                // enable fade at the start of the cell
    int stereoMode = 0;                      // placement: 0 Stereo, 1 Left, 2 Right, 3 Mid, 4 Side
    bool designed = false;                   // cascade holds a design for the designed indices
    BiquadSection fromCoefficients[CoefficientSet::maxSections];  // coefficients at the start of the cell
    BiquadSection toCoefficients[CoefficientSet::maxSections];    // the latest design
    bool interpolating = false;              // the coefficients glide across this cell
    Svf detector;                            // level detector of a dynamic band
    float envelope = 0.0f;                   // detector level, linear
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float dynamicOffsetDb = 0.0f;            // dynamic gain offset in dB
    float designedGain = 0.0f;               // gain of the current design, dynamic offset included
    float designedFrequency = 0.0f;
    float designedQ = 0.0f;
    float detectorFrequency = 0.0f;          // settings the detector was designed for
    float detectorQ = 0.0f;
    float detectorAttack = -1.0f;            // "att" and "rel" the ballistics come from
    float detectorRelease = -1.0f;
    bool dynamicActive = false;              // the band's dynamics run
    bool justCopied = false;                 // the state was just duplicated for a placement fade
    FloatMemo frequencyLog;                  // ln smoothedFrequency, remembered for the glide
    FloatMemo frequencyTargetLog;            // ln of the frequency target
    FloatMemo qLog;                          // ln smoothedQ
    FloatMemo qTargetLog;                    // ln of the Q target
};

// Whether the band filters in this cell: its enable fade is above zero at either end and it
// has stages.
inline bool bandIsLive (const BandState& band)
{
    return (band.enable > 0.0f || band.enableStart > 0.0f) && band.cascade.count > 0;
}

// Moves a gliding band's coefficients to position r (0 to 1) of their glide across the cell.
inline void glideBandCoefficients (BandState& band, double r)
{
    if (band.interpolating)
        for (int k = 0; k < band.cascade.count; ++k)
            band.cascade.stages[k].coefficients = glideCoefficients (band.fromCoefficients[k], band.toCoefficients[k], r);
}

} // namespace quirn
