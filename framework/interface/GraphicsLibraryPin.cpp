/*
 * Keeps the system graphics libraries loaded for the rest of the process, behind a flag checked
 * before the work. On Windows it looks up GetModuleHandleExW at run time through kernel32 and
 * calls it with the pin flag for each listed library; elsewhere the pin step does nothing.
 */
#include "framework/interface/GraphicsLibraryPin.h"

#include <juce_core/juce_core.h>

namespace kalvo
{
namespace
{
bool graphicsLibrariesPinned = false;

#if JUCE_WINDOWS
void pinGraphicsLibraries()
{
    using GetModuleHandleExFunction = int (__stdcall*) (unsigned long flags, const wchar_t* name, void** module);
    constexpr unsigned long pinFlag = 1;

    juce::DynamicLibrary kernel;
    if (! kernel.open ("kernel32.dll"))
        return;
    if (auto* function = reinterpret_cast<GetModuleHandleExFunction> (kernel.getFunction ("GetModuleHandleExW")))
        for (const auto* name : { L"d2d1.dll", L"d3d11.dll", L"dxgi.dll", L"dcomp.dll", L"dwrite.dll" })
        {
            void* module = nullptr;
            function (pinFlag, name, &module);
        }
    kernel.close();
}
#else
// Other platforms' graphics stacks stay loaded with the process anyway.
void pinGraphicsLibraries() {}
#endif
}

bool pinGraphicsLibrariesOnce()
{
    if (graphicsLibrariesPinned)
        return false;
    // The flag is set before the work, so a failed pin still counts as done.
    graphicsLibrariesPinned = true;
    pinGraphicsLibraries();
    return true;
}

bool graphicsLibrariesArePinned()
{
    return graphicsLibrariesPinned;
}
}
