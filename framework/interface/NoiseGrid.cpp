/*
 * Produces smooth value noise from a caller-owned generator state. The constructor draws one value
 * per grid cell, row by row, from that state, so the same starting state gives the same grid, and
 * the state is left advanced for later draws. value blends the four grid values around a point
 * with smoothstep weights.
 */
#include "framework/interface/NoiseGrid.h"

#include <algorithm>
#include <cmath>

namespace kalvo::vesk
{
namespace
{
float smoothstep (float t)
{
    return t * t * (3.0f - 2.0f * t);
}

float lerp (float a, float b, float t)
{
    return a + (b - a) * t;
}
}

float nextRandom (std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    // The top 24 bits are divided by 2^24, giving [0, 1); e.g. state 0x80000000 yields 0.5.
    return (float) (state >> 8) / 16777216.0f;
}

// cellSize is kept above zero, and negative sizes count as zero. The extra two cells let value
// read i + 1 at the far edge; e.g. width 100 with cell size 30 gives ceil(3.33) + 2 = 6 columns.
NoiseGrid::NoiseGrid (std::uint32_t& state, int width, int height, float cellSizeToUse)
    : cellSize (std::max (cellSizeToUse, 1.0e-3f)),
      columns ((int) std::ceil ((float) std::max (width, 0) / cellSize) + 2),
      rows ((int) std::ceil ((float) std::max (height, 0) / cellSize) + 2)
{
    values.resize ((size_t) (columns * rows));
    for (auto& v : values)
        v = nextRandom (state);
}

float NoiseGrid::at (int column, int row) const
{
    // Indices are clamped to the grid, so positions outside it repeat the edge values.
    return values[(size_t) (std::clamp (row, 0, rows - 1) * columns + std::clamp (column, 0, columns - 1))];
}

float NoiseGrid::value (float x, float y) const
{
    const auto gx = x / cellSize, gy = y / cellSize;
    const auto i = (int) std::floor (gx), j = (int) std::floor (gy);
    const auto fx = smoothstep (gx - (float) i), fy = smoothstep (gy - (float) j);
    return lerp (lerp (at (i, j), at (i + 1, j), fx), lerp (at (i, j + 1), at (i + 1, j + 1), fx), fy);
}
}
