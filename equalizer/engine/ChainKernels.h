#pragma once

#include "equalizer/engine/StageChain.h"

namespace quirn
{

// Instruction sets the chain kernels are built for. Every x86-64 CPU runs sse2; avx2 and
// avx512 (each with FMA) are used only where the CPU reports them at run time.
enum class KernelPath
{
    sse2,
    avx2,
    avx512
};

// Whether this CPU can run the path.
bool kernelPathSupported (KernelPath path);

// The fastest path this CPU supports; chosen at start-up.
KernelPath bestKernelPath();

// Makes runChain use the path (the best supported one when path is not supported).
void useKernelPath (KernelPath path);

// The path runChain uses now.
KernelPath activeKernelPath();

// Filters numFrames interleaved stereo frames (left, right, left...) in place through
// every stage of the chain in order, advancing the chain's states.
void runChain (StageChain& chain, float* frames, int numFrames);

// The kernels behind runChain. Each computes every stage as runStage does; avx2 and avx512
// fuse multiply and add (identically), so they differ from sse2 by rounding only.
void runChainSse2 (StageChain& chain, float* frames, int numFrames);
void runChainAvx2 (StageChain& chain, float* frames, int numFrames);
void runChainAvx512 (StageChain& chain, float* frames, int numFrames);

} // namespace quirn
