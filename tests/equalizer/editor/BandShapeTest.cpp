/*
 * Tabulates which filter types and slope indices get a Q control according to hasQ. Bell, notch
 * and band pass have one at any slope index, negative or past the last. Tilt shelves never have
 * one. Low and high shelves and cuts have one only above slope index 0, however far past the last
 * slope. Negative slopes and types outside the known set have none.
 */
#include "equalizer/editor/BandShape.h"
#include "equalizer/engine/FilterSettings.h"

#include <gtest/gtest.h>

namespace quirn
{
namespace
{
struct HasQRow
{
    const char* name;
    int type;
    int slopeIndex;
    bool expected;
};

TEST (BandShape, HasQByTypeAndSlope)
{
    // Each row's name gives the steepness that its slope index selects.
    const HasQRow rows[] {
        { "bell at 6 dB/oct index", FilterType::bell, 0, true },
        { "notch with no slope", FilterType::notch, -1, true },
        { "band pass at 96 dB/oct", FilterType::bandPass, 8, true },
        { "tilt shelf at 6 dB/oct", FilterType::tiltShelf, 0, false },
        { "tilt shelf at 48 dB/oct", FilterType::tiltShelf, 6, false },
        { "low shelf at 6 dB/oct", FilterType::lowShelf, 0, false },
        { "low shelf at 12 dB/oct", FilterType::lowShelf, 1, true },
        { "high shelf at 6 dB/oct", FilterType::highShelf, 0, false },
        { "high shelf at 24 dB/oct", FilterType::highShelf, 3, true },
        { "low cut at 6 dB/oct", FilterType::lowCut, 0, false },
        { "low cut at 18 dB/oct", FilterType::lowCut, 2, true },
        { "high cut at 6 dB/oct", FilterType::highCut, 0, false },
        { "high cut at 96 dB/oct", FilterType::highCut, 8, true },
        { "high cut past the last slope", FilterType::highCut, 40, true },
        { "low cut with a negative slope", FilterType::lowCut, -1, false },
        { "unknown type", 8, 3, false },
        { "negative type", -1, 3, false },
    };
    // On a failure the message names the row and repeats its type and slope index.
    for (const auto& row : rows)
        EXPECT_EQ (hasQ (row.type, row.slopeIndex), row.expected)
            << row.name << ": type " << row.type << ", slope index " << row.slopeIndex;
}
}
}
