#include "equalizer/engine/ChainKernels.h"

#include <atomic>

namespace quirn
{

namespace
{
using Kernel = void (*) (StageChain&, float*, int);

Kernel kernelFor (KernelPath path) { return path == KernelPath::avx2 ? runChainAvx2 : runChainSse2; }

std::atomic<KernelPath> selectedPath { KernelPath::sse2 };

// Picks the path once when the module loads, so the audio thread never initialises it.
const bool pathChosen = (selectedPath.store (bestKernelPath()), true);
} // namespace

bool kernelPathSupported (KernelPath path)
{
    if (path == KernelPath::sse2)
        return true;
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

KernelPath bestKernelPath()
{
    return kernelPathSupported (KernelPath::avx2) ? KernelPath::avx2 : KernelPath::sse2;
}

void useKernelPath (KernelPath path)
{
    selectedPath.store (kernelPathSupported (path) ? path : bestKernelPath(), std::memory_order_relaxed);
}

KernelPath activeKernelPath() { return selectedPath.load (std::memory_order_relaxed); }

void runChain (StageChain& chain, float* frames, int numFrames)
{
    kernelFor (activeKernelPath()) (chain, frames, numFrames);
}

} // namespace quirn
