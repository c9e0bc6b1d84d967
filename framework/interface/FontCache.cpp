/*
 * Hands out process-wide typefaces built from font data compiled into the binary. fontCache
 * creates the single FontCache on first call and keeps it in a file-level pointer. The destructor,
 * run by JUCE's DeletedAtShutdown, clears that pointer so a later call builds a fresh cache.
 * typeface maps a Face to its embedded bytes and its own slot, and loadTypeface parses the bytes
 * only while that slot is empty, so each face is parsed once per cache.
 */
#include "framework/interface/FontCache.h"

#include <KalvoFontData.h>

namespace kalvo
{
namespace
{
FontCache* instance = nullptr;

struct EmbeddedFont
{
    const char* data;
    int size;
};

EmbeddedFont embeddedFont (Face face)
{
    switch (face)
    {
        case Face::condensedMedium: return { KalvoFontData::RobotoCondensedMedium_ttf, KalvoFontData::RobotoCondensedMedium_ttfSize };
        case Face::condensedBold: return { KalvoFontData::RobotoCondensedBold_ttf, KalvoFontData::RobotoCondensedBold_ttfSize };
        case Face::interRegular: return { KalvoFontData::InterRegular_ttf, KalvoFontData::InterRegular_ttfSize };
        case Face::interMedium: return { KalvoFontData::InterMedium_ttf, KalvoFontData::InterMedium_ttfSize };
        case Face::interSemiBold: return { KalvoFontData::InterSemiBold_ttf, KalvoFontData::InterSemiBold_ttfSize };
        case Face::interBold: return { KalvoFontData::InterBold_ttf, KalvoFontData::InterBold_ttfSize };
        case Face::sedgwick: return { KalvoFontData::SedgwickAveRegular_ttf, KalvoFontData::SedgwickAveRegular_ttfSize };
        case Face::sedgwickDisplay: return { KalvoFontData::SedgwickAveDisplayRegular_ttf, KalvoFontData::SedgwickAveDisplayRegular_ttfSize };
    }
    // Reached only for a value outside the enumerators; it falls back to condensed medium rather
    // than returning no data.
    return { KalvoFontData::RobotoCondensedMedium_ttf, KalvoFontData::RobotoCondensedMedium_ttfSize };
}
}

FontCache::~FontCache()
{
    instance = nullptr;
}

juce::Typeface::Ptr FontCache::typeface (Face face)
{
    const auto font = embeddedFont (face);
    // The slot index is the enumerator's value; the eight slots match the eight faces.
    return loadTypeface (slots[(size_t) face], font.data, (size_t) font.size);
}

FontCache& fontCache()
{
    if (instance == nullptr)
        instance = new FontCache();
    return *instance;
}

juce::Typeface::Ptr loadTypeface (juce::Typeface::Ptr& slot, const void* data, size_t size)
{
    if (slot == nullptr)
        slot = juce::Typeface::createSystemTypefaceFor (data, size);
    return slot;
}
}
