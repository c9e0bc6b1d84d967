#pragma once

namespace kalvo
{
/** The loudness pre-filter of ITU-R BS.1770 (high shelf, then the RLB high-pass) for up to two
    channels, in double precision; the identity until designed. */
class KWeighting
{
public:
    /** Designs both stages for sampleRate and clears the states. */
    void design (double sampleRate) noexcept;
    /** Clears the filter states of both channels. */
    void reset() noexcept;
    /** Filters one sample of channel (0 or 1). */
    double process (int channel, double x) noexcept
    {
        return highPass.process (channel, shelf.process (channel, x));
    }

private:
    struct Stage
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double s1[2] {}, s2[2] {};

        double process (int ch, double x) noexcept
        {
            const auto y = b0 * x + s1[ch];
            s1[ch] = b1 * x - a1 * y + s2[ch];
            s2[ch] = b2 * x - a2 * y;
            return y;
        }
    };

    Stage shelf, highPass;
};
}
