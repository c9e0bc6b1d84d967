#pragma once

#include "BiquadSection.h"

namespace quirn
{

/** The design of one band: up to eight sections in the order the signal passes them.
    An empty set (count 0) stands for a unity response. */
struct CoefficientSet
{
    static constexpr int maxSections = 8;

    BiquadSection sections[maxSections];   ///< the sections; those past count are unity
    int count = 0;                         ///< sections in use, 0..8
};

/** Sets every section to unity and count to 0. */
inline void resetCoefficientSet (CoefficientSet& set) noexcept
{
    for (auto& section : set.sections)
        section = BiquadSection {};

    set.count = 0;
}

/** Appends a section while fewer than eight are in use; with eight it does nothing. */
inline void addSection (CoefficientSet& set, const BiquadSection& section) noexcept
{
    if (set.count >= 0 && set.count < CoefficientSet::maxSections)
        set.sections[set.count++] = section;
}

} // namespace quirn
