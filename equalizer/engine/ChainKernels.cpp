/*
 * Chooses which instruction-set kernel filters the stage chain and sends each runChain call to it.
 * The choice lives in one atomic, set to the best supported path when the module loads and
 * changeable through useKernelPath. runChain reads it on every call, so a change takes effect from
 * the next call.
 */
#include "equalizer/engine/ChainKernels.h"

#include <atomic>
#include <initializer_list>

namespace quirn
{

namespace
{
using Kernel = void (*) (StageChain&, float*, int);

Kernel kernelFor (KernelPath path)
{
    switch (path)
    {
        case KernelPath::avx512: return runChainAvx512;
        case KernelPath::avx2: return runChainAvx2;
        case KernelPath::sse2: break;
    }
    return runChainSse2;
}

std::atomic<KernelPath> selectedPath { KernelPath::sse2 };

// Picks the path once when the module loads, so the audio thread never initialises it.
const bool pathChosen = (selectedPath.store (bestKernelPath()), true);
} // namespace

bool kernelPathSupported (KernelPath path)
{
    // Fills the CPU data that the supports checks read; this can run during static initialisation,
    // before that data is otherwise set up.
    __builtin_cpu_init();
    switch (path)
    {
        case KernelPath::avx512: return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("fma");
        case KernelPath::avx2: return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        case KernelPath::sse2: break;
    }
    return true;
}

KernelPath bestKernelPath()
{
    for (auto path : { KernelPath::avx512, KernelPath::avx2 })
        if (kernelPathSupported (path))
            return path;
    return KernelPath::sse2;
}

void useKernelPath (KernelPath path)
{
    // An unsupported request falls back to the best supported path instead of failing, so the
    // stored path is always one this CPU can run.
    selectedPath.store (kernelPathSupported (path) ? path : bestKernelPath(), std::memory_order_relaxed);
}

KernelPath activeKernelPath() { return selectedPath.load (std::memory_order_relaxed); }

void runChain (StageChain& chain, float* frames, int numFrames)
{
    kernelFor (activeKernelPath()) (chain, frames, numFrames);
}

} // namespace quirn
