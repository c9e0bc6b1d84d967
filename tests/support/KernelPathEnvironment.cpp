#include "equalizer/engine/ChainKernels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// QUIRN_KERNEL_PATH=sse2 (or avx2, avx512) runs the whole suite on that path of the band
// kernels instead of the fastest one; every test is skipped where the CPU cannot run it.
namespace
{
class KernelPathEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const char* requested = std::getenv ("QUIRN_KERNEL_PATH");
        if (requested == nullptr)
            return;
        const std::string name (requested);
        const auto path = name == "avx512" ? quirn::KernelPath::avx512
                        : name == "avx2"   ? quirn::KernelPath::avx2
                                           : quirn::KernelPath::sse2;
        if (! quirn::kernelPathSupported (path))
            GTEST_SKIP() << "This CPU cannot run the kernel path " << name;
        quirn::useKernelPath (path);
    }
};

[[maybe_unused]] auto* const kernelPathEnvironment = ::testing::AddGlobalTestEnvironment (new KernelPathEnvironment());
} // namespace
