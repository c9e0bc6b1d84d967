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

// A section's coefficients in pairs as they lie in memory, (b0, b1) and (b2, a1), and a2 in
// the low half of a third.
struct SectionPairs
{
    __m128d b0b1, b2a1, a2;
};

static_assert (sizeof (BiquadSection) == 5 * sizeof (double), "a section is its five coefficients in a row");

inline SectionPairs pairsOf (const BiquadSection& s)
{
    const auto* c = &s.b0;
    return { _mm_loadu_pd (c), _mm_loadu_pd (c + 2), _mm_load_sd (c + 4) };
}

inline BiquadSection sectionOf (const SectionPairs& p)
{
    BiquadSection s;
    auto* c = &s.b0;
    _mm_storeu_pd (c, p.b0b1);
    _mm_storeu_pd (c + 2, p.b2a1);
    _mm_store_sd (c + 4, p.a2);
    return s;
}

// Stage index of a chain or of a cell's glides glides from `from` at r = 0 to `to` at r = 1 in
// both lanes; returns the section it reaches at r = 1, from + (to - from), as glideCoefficients
// gives it (the change times 1 is the change).
template <typename Glides>
inline BiquadSection setBothLanesGlide (Glides& g, int index, const BiquadSection& from, const BiquadSection& to)
{
    const auto f = pairsOf (from), t = pairsOf (to);
    const SectionPairs d { _mm_sub_pd (t.b0b1, f.b0b1), _mm_sub_pd (t.b2a1, f.b2a1), _mm_sub_sd (t.a2, f.a2) };
    const auto both = [] (double (&field)[2], __m128d pair, bool high)
    {
        _mm_storeu_pd (field, high ? _mm_unpackhi_pd (pair, pair) : _mm_unpacklo_pd (pair, pair));
    };
    both (g.b0[index], f.b0b1, false);
    both (g.b1[index], f.b0b1, true);
    both (g.b2[index], f.b2a1, false);
    both (g.a1[index], f.b2a1, true);
    both (g.a2[index], f.a2, false);
    both (g.db0[index], d.b0b1, false);
    both (g.db1[index], d.b0b1, true);
    both (g.db2[index], d.b2a1, false);
    both (g.da1[index], d.b2a1, true);
    both (g.da2[index], d.a2, false);
    return sectionOf ({ _mm_add_pd (f.b0b1, d.b0b1), _mm_add_pd (f.b2a1, d.b2a1), _mm_add_sd (f.a2, d.a2) });
}

// Stage index of a chain or of a cell's glides glides from `from` at r = 0 to `to` at r = 1 in
// the lanes flagged; the others pass unchanged.
template <typename Glides>
inline void setGlide (Glides& g, int index, const BiquadSection& from, const BiquadSection& to, bool left, bool right)
{
    // Most stages filter both lanes: their glide needs no identity.
    if (left && right)
    {
        setBothLanesGlide (g, index, from, to);
        return;
    }
    const BiquadSection identity;
    const auto& fromLeft = left ? from : identity;
    const auto& fromRight = right ? from : identity;
    setStarts (g, index, fromLeft, fromRight);
    setChanges (g, index, fromLeft, left ? to : identity, fromRight, right ? to : identity);
}

} // namespace quirn::stageLanes
