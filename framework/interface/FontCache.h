#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace kalvo
{
/** The embedded faces, one cache slot each. */
enum class Face
{
    condensedMedium,
    condensedBold,
    interRegular,
    interMedium,
    interSemiBold,
    interBold,
    sedgwick,
    sedgwickDisplay
};

/** Process-wide typefaces parsed from the embedded font data, each on first use. */
class FontCache final : private juce::DeletedAtShutdown
{
public:
    ~FontCache() override;

    /** The typeface of a face, created from its embedded data when first asked for. */
    juce::Typeface::Ptr typeface (Face face);

private:
    friend FontCache& fontCache();
    FontCache() = default;

    std::array<juce::Typeface::Ptr, 8> slots;

    JUCE_DECLARE_NON_COPYABLE (FontCache)
};

/** The cache, created on the first request (again after JUCE's shut-down deleted it). */
FontCache& fontCache();

/** Returns the slot's typeface, first creating it from data when the slot is empty. */
juce::Typeface::Ptr loadTypeface (juce::Typeface::Ptr& slot, const void* data, size_t size);
}
