#pragma once

#include "equalizer/engine/BiquadSection.h"

#include <emmintrin.h>

// How a stage's coefficients and their glide are written into the lanes of a StageChain or of
// a cell of CellGlides: for every coefficient a field of both lanes, left then right.
namespace quirn::stageLanes
{

// Whether lane (0 left, 1 right) is one of those flagged.
inline bool laneFlagged (int lane, bool left, bool right) { return lane == 0 ? left : right; }

// A field of both lanes, left then right, in one store.
inline void storePair (double (&field)[2], double left, double right) { _mm_storeu_pd (field, _mm_set_pd (right, left)); }

template <typename Value>
inline void storePair (Value (&field)[2], Value left, Value right)
{
    field[0] = left;
    field[1] = right;
}

// The coefficients of stage index of a chain or of a cell's glides at r = 0, each lane its own.
template <typename Glides>
inline void setStarts (Glides& g, int index, const BiquadSection& left, const BiquadSection& right)
{
    storePair (g.b0[index], left.b0, right.b0);
    storePair (g.b1[index], left.b1, right.b1);
    storePair (g.b2[index], left.b2, right.b2);
    storePair (g.a1[index], left.a1, right.a1);
    storePair (g.a2[index], left.a2, right.a2);
}

// Their changes per unit of r, as from each lane's `from` at r = 0 to its `to` at r = 1.
template <typename Glides>
inline void setChanges (Glides& g, int index, const BiquadSection& fromLeft, const BiquadSection& toLeft,
                 const BiquadSection& fromRight, const BiquadSection& toRight)
{
    storePair (g.db0[index], toLeft.b0 - fromLeft.b0, toRight.b0 - fromRight.b0);
    storePair (g.db1[index], toLeft.b1 - fromLeft.b1, toRight.b1 - fromRight.b1);
    storePair (g.db2[index], toLeft.b2 - fromLeft.b2, toRight.b2 - fromRight.b2);
    storePair (g.da1[index], toLeft.a1 - fromLeft.a1, toRight.a1 - fromRight.a1);
    storePair (g.da2[index], toLeft.a2 - fromLeft.a2, toRight.a2 - fromRight.a2);
}

// Stage index of a chain or of a cell's glides glides from `from` at r = 0 to `to` at r = 1 in
// both lanes.
template <typename Glides>
inline void setBothLanesGlide (Glides& g, int index, const BiquadSection& from, const BiquadSection& to)
{
    const auto both = [] (double (&field)[2], double value) { storePair (field, value, value); };
    both (g.b0[index], from.b0);
    both (g.b1[index], from.b1);
    both (g.b2[index], from.b2);
    both (g.a1[index], from.a1);
    both (g.a2[index], from.a2);
    both (g.db0[index], to.b0 - from.b0);
    both (g.db1[index], to.b1 - from.b1);
    both (g.db2[index], to.b2 - from.b2);
    both (g.da1[index], to.a1 - from.a1);
    both (g.da2[index], to.a2 - from.a2);
}

// Stage index of a chain or of a cell's glides glides from `from` at r = 0 to `to` at r = 1 in
// the lanes flagged; the others pass unchanged.
template <typename Glides>
inline void setGlide (Glides& g, int index, const BiquadSection& from, const BiquadSection& to, bool left, bool right)
{
    // Most stages filter both lanes: their glide needs no identity.
    if (left && right)
        return setBothLanesGlide (g, index, from, to);
    const BiquadSection identity;
    const auto& fromLeft = left ? from : identity;
    const auto& fromRight = right ? from : identity;
    setStarts (g, index, fromLeft, fromRight);
    setChanges (g, index, fromLeft, left ? to : identity, fromRight, right ? to : identity);
}

} // namespace quirn::stageLanes
