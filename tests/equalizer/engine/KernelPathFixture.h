#pragma once

#include "equalizer/engine/ChainKernels.h"

#include <gtest/gtest.h>

#include <string>

namespace quirn::testing
{
// Runs a test once per kernel path, skipping the paths this CPU lacks, and then returns to
// the path the run uses.
class OnEachKernelPath : public ::testing::TestWithParam<KernelPath>
{
protected:
    void SetUp() override
    {
        if (! kernelPathSupported (GetParam()))
            GTEST_SKIP() << "this CPU lacks the instruction set";
        useKernelPath (GetParam());
    }
    void TearDown() override { useKernelPath (runsPath); }

private:
    const KernelPath runsPath = activeKernelPath();
};

inline const auto everyKernelPath = ::testing::Values (KernelPath::sse2, KernelPath::avx2, KernelPath::avx512);

inline std::string kernelPathName (const ::testing::TestParamInfo<KernelPath>& info)
{
    switch (info.param)
    {
        case KernelPath::avx512: return "Avx512";
        case KernelPath::avx2: return "Avx2";
        case KernelPath::sse2: break;
    }
    return "Sse2";
}
} // namespace quirn::testing
