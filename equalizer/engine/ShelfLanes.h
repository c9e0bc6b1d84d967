#pragma once

namespace quirn
{

// Up to sixteen 12 dB/oct shelves side by side: their settings (1 or 0 for a low or a high
// shelf; frequency and Q clamped as designFilter clamps them) and the parts of each design
// that need no grid: the analog prototype, the matched and the cookbook section (b0, b1, b2,
// a1, a2) and how far the frequency alone fades the one into the other. Lanes past the
// shelves in use hold settings too (any usable ones), as the vectors of lanes run over them.
struct ShelfLanes
{
    static constexpr int capacity = 16;

    alignas (64) double lowShelf[capacity], frequency[capacity], gainDb[capacity], q[capacity];
    alignas (64) double num2[capacity], num1[capacity], num0[capacity], den1[capacity], den0[capacity];
    alignas (64) double matched[5][capacity], cookbook[5][capacity], nearNyquist[capacity];
};

// Designs those parts of the first count shelves with the formulas a single shelf design uses,
// the same operations in the same order and nothing fused, so every path and every lane gives
// the bits of the single design.
void designShelfLanesSse2 (ShelfLanes& shelves, int count, double sampleRate);
void designShelfLanesAvx2 (ShelfLanes& shelves, int count, double sampleRate);
void designShelfLanesAvx512 (ShelfLanes& shelves, int count, double sampleRate);

} // namespace quirn
