#pragma once

namespace quirn
{

// Up to sixteen 12 dB/oct bells side by side: their settings, clamped as designFilter clamps
// them, and the one section of each design. Lanes past the bells in use hold settings too
// (any usable ones), as the vectors of lanes run over them.
struct BellLanes
{
    static constexpr int capacity = 16;

    alignas (64) double frequency[capacity], gainDb[capacity], q[capacity];
    alignas (64) double b0[capacity], b1[capacity], b2[capacity], a1[capacity], a2[capacity];
};

// Designs the first count bells as matchedPeak (bellPrototype (gainDb, q), frequency,
// sampleRate) designs each, with the same operations in the same order and nothing fused,
// so every path and every lane gives the bits of the single design.
void designBellLanesSse2 (BellLanes& bells, int count, double sampleRate);
void designBellLanesAvx2 (BellLanes& bells, int count, double sampleRate);
void designBellLanesAvx512 (BellLanes& bells, int count, double sampleRate);

} // namespace quirn
