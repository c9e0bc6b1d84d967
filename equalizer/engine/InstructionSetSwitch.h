#pragma once

// Builds what follows for an instruction set the baseline build does not assume, in a file
// whose entry points are called only on CPUs that report it:
//
//     QUIRN_BUILD_FOR ("avx2,fma")
//     ...
//     QUIRN_END_BUILD_FOR
//
// Every header the file shares with others comes before the switch, and everything after it
// has internal linkage except the entry points, so that no copy of a shared inline function
// built for the wider set can replace the baseline one at link time. Nothing after it is fused
// but the explicit fused intrinsics, so each path keeps the rounding it is written for. GCC 12's
// wider intrinsics start from deliberately undefined registers, which its uninitialised-use
// analysis reports once they are inlined, so that analysis is off in between.

#define QUIRN_PRAGMA(text) _Pragma (#text)

#if defined(__clang__)
#define QUIRN_BUILD_FOR(instructionSet)                                                           \
    QUIRN_PRAGMA (clang attribute push (__attribute__ ((target (instructionSet))), apply_to = function)) \
    QUIRN_PRAGMA (clang fp contract (off))
#define QUIRN_END_BUILD_FOR QUIRN_PRAGMA (clang attribute pop)
#else
#define QUIRN_BUILD_FOR(instructionSet)                                                           \
    QUIRN_PRAGMA (GCC push_options)                                                               \
    QUIRN_PRAGMA (GCC target (instructionSet))                                                    \
    QUIRN_PRAGMA (GCC optimize ("fp-contract=off"))                                               \
    QUIRN_PRAGMA (GCC diagnostic push)                                                            \
    QUIRN_PRAGMA (GCC diagnostic ignored "-Wmaybe-uninitialized")                                 \
    QUIRN_PRAGMA (GCC diagnostic ignored "-Wuninitialized")
#define QUIRN_END_BUILD_FOR                                                                       \
    QUIRN_PRAGMA (GCC diagnostic pop)                                                             \
    QUIRN_PRAGMA (GCC pop_options)
#endif
