#pragma once

#include <cstdint>
#include <vector>

namespace kalvo::vesk
{
/** One draw of the card generator: advances the 32-bit state and returns a value in [0, 1). */
float nextRandom (std::uint32_t& state);

/** Smoothly interpolated random values over a pixel area, one per cell plus a border of two cells. */
class NoiseGrid
{
public:
    /** Draws columns x rows values from state, row by row. */
    NoiseGrid (std::uint32_t& state, int width, int height, float cellSize);

    /** The smoothstep blend of the four grid values around a pixel position. */
    float value (float x, float y) const;

    /** Number of grid columns. */
    int getColumns() const { return columns; }
    /** Number of grid rows. */
    int getRows() const { return rows; }

private:
    float at (int column, int row) const;

    float cellSize;
    int columns;
    int rows;
    std::vector<float> values;
};
}
