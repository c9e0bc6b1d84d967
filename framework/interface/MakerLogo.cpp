/*
 * Decodes the embedded PNG logo bytes into an image through JUCE's format detection.
 */
#include "framework/interface/MakerLogo.h"

#include <KalvoLogoData.h>

namespace kalvo
{
juce::Image loadMakerLogo()
{
    return juce::ImageFileFormat::loadFrom (KalvoLogoData::logo_png, static_cast<size_t> (KalvoLogoData::logo_pngSize));
}
}
