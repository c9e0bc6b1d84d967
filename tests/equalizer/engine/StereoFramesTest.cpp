/*
 * Round-trips interleaveFrames and deinterleaveFrames for odd lengths and multiples of four, with
 * and without a right channel.
 */
#include "equalizer/engine/StereoFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace quirn;

TEST (StereoFrames, InterleaveAndSplitEveryLength)
{
    for (int n : { 1, 3, 4, 7, 32 })
        for (bool stereo : { true, false })
        {
            const auto length = static_cast<size_t> (n);
            // frames starts at −1, so any slot the interleave does not write shows up as a
            // mismatch.
            std::vector<float> left (length), right (length), frames (2 * length, -1.0f);
            for (int j = 0; j < n; ++j)
            {
                left[size_t (j)] = float (j) + 0.25f;
                right[size_t (j)] = -float (j) - 0.5f;
            }
            // With a null right pointer, every right slot of the frames must come out as 0.
            interleaveFrames (left.data(), stereo ? right.data() : nullptr, frames.data(), n);
            for (int j = 0; j < n; ++j)
            {
                ASSERT_EQ (frames[2 * size_t (j)], left[size_t (j)]) << n << " frames, left of frame " << j;
                ASSERT_EQ (frames[2 * size_t (j) + 1], stereo ? right[size_t (j)] : 0.0f)
                    << n << " frames, right of frame " << j << (stereo ? "" : ", silent without a right channel");
            }
            // backRight starts at 7, so a null right pointer must leave it untouched.
            std::vector<float> backLeft (length), backRight (length, 7.0f);
            deinterleaveFrames (frames.data(), backLeft.data(), stereo ? backRight.data() : nullptr, n);
            EXPECT_EQ (backLeft, left) << n << " frames split back, left";
            EXPECT_EQ (backRight, stereo ? right : std::vector<float> (length, 7.0f)) << n << " frames split back, right";
        }
}

} // namespace
