/*
 * Runs the processor through a chain of setting changes that exercise dynamic bands, listening to
 * a soloed band, auto gain, the output ramp and a host reset. runAsAudioThread counts any
 * allocation, lock or system call made during processBlock. Each phase's change is applied outside
 * the counted region, and the state of each phase carries over into the next. The test is skipped
 * when ForbiddenCallCounter cannot hook those functions.
 */
#include "BandRig.h"
#include "SignalConstants.h"
#include "support/AudioThreadCheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using kalvo::testing::ForbiddenCallCounter;
using kalvo::testing::runAsAudioThread;
using quirn::testing::BandRig;
using quirn::testing::fs;

TEST (OutputStagesForbiddenCalls, DynamicsListeningAutoGainAndOutputNeverAllocateLockOrCallTheSystem)
{
    if (! ForbiddenCallCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer owns the allocator and the lock functions";

    BandRig rig (fs, 512);
    // Both FIFOs are active, so their write paths are part of the counted processing.
    rig.processor->inputFifo.setActive (true);
    rig.processor->outputFifo.setActive (true);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (3);

    struct Phase
    {
        const char* name;
        std::function<void()> change;
    };
    // The phases run in order and none undoes the one before it. The bands from the first phase
    // stay on, and band 4 stays soloed until the output phase stores -1.
    const Phase phases[] {
        { "dynamic bells and shelves", [&] {
              // All 16 slots are switched on. slot % 3 cycles the type index through 0, 1 and 2.
              // dyn alternates -9 and +6 dB, and the threshold is -40 dB.
              for (int slot = 0; slot < 16; ++slot)
              {
                  rig.set (slot, "on", 1.0f);
                  rig.set (slot, "type", static_cast<float> (slot % 3));
                  rig.set (slot, "dyn", slot % 2 == 0 ? -9.0f : 6.0f);
                  rig.set (slot, "thr", -40.0f);
              }
          } },
        { "listening to a cut", [&] { rig.set (4, "gain", -6.0f); rig.processor->soloBand.store (4); } },
        { "auto gain estimated again", [&] { rig.setGlobal ("autoGain", 1.0f); } },
        { "auto gain after a setting change", [&] { rig.set (7, "gain", 9.0f); } },
        { "output ramp and listening fading out", [&] {
              rig.setGlobal ("output", -12.0f);
              rig.processor->soloBand.store (-1);
          } },
        { "host reset", [&] { rig.processor->reset(); } },
    };
    for (const auto& phase : phases)
    {
        // Parameter changes notify listeners on this thread and may allocate; only processing is counted.
        phase.change();
        // Only the lambda is counted. It runs 20 blocks of 512 samples, each refilled with noise
        // in [-0.25, 0.25).
        const auto calls = runAsAudioThread ([&] {
            for (int block = 0; block < 20; ++block)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 512; ++i)
                        buffer.setSample (c, i, (random.nextFloat() - 0.5f) * 0.5f);
                rig.processor->processBlock (buffer, midi);
            }
        });
        // calls.none() means no forbidden call of any kind was seen. The stream output names what
        // was counted, if anything.
        EXPECT_TRUE (calls.none()) << calls << " during processBlock, phase " << phase.name;
    }
}
} // namespace
