#pragma once

namespace quirn
{

class ShelfMatchGrid;

// Up to sixteen 12 dB/oct shelves side by side: their settings (1 or 0 for a low or a high
// shelf; frequency and Q clamped as designFilter clamps them), the parts of each design that
// need no grid (the analog prototype, the matched and the cookbook section as b0, b1, b2, a1,
// a2, how far the frequency alone fades the one into the other, the turning points of both
// magnitudes), their match errors where there is no grid and the designed sections. Lanes past the
// shelves in use hold settings too (any usable ones), as the vectors of lanes run over them.
struct ShelfLanes
{
    static constexpr int capacity = 16;
    static constexpr int candidates = 12;   // grid points compared per magnitude, some perhaps repeated

    alignas (64) double lowShelf[capacity], frequency[capacity], gainDb[capacity], q[capacity];
    alignas (64) double num2[capacity], num1[capacity], num0[capacity], den1[capacity], den0[capacity];
    alignas (64) double matched[5][capacity], cookbook[5][capacity], nearNyquist[capacity];
    alignas (64) double analogTurn[2][capacity], digitalTurn[2][capacity];   // Hz and sin^2(w/2)
    alignas (64) double matchError[capacity], designed[5][capacity];
};

// Designs the parts of the first count shelves that need no grid, with the formulas a single
// shelf design uses: the same operations in the same order and nothing fused, so every path
// and every lane gives the bits of the single design.
void designShelfLanesSse2 (ShelfLanes& shelves, int count, double sampleRate);
void designShelfLanesAvx2 (ShelfLanes& shelves, int count, double sampleRate);
void designShelfLanesAvx512 (ShelfLanes& shelves, int count, double sampleRate);

// Compares the first count shelves with their prototypes at their points of grid (without a
// grid, takes the errors in matchError), blends them and stores the designed sections, in the
// same way.
void finishShelfLanesSse2 (ShelfLanes& shelves, int count, const ShelfMatchGrid* grid);
void finishShelfLanesAvx2 (ShelfLanes& shelves, int count, const ShelfMatchGrid* grid);
void finishShelfLanesAvx512 (ShelfLanes& shelves, int count, const ShelfMatchGrid* grid);

} // namespace quirn
