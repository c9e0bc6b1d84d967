/*
 * Resolves the account folders through one process-wide optional override. ScopedOverride installs
 * the override and puts back the earlier value. current() returns the override while one is set,
 * and otherwise the documents folder plus the XDG data home.
 */
#include "framework/presets/UserFolders.h"

#include <cstdlib>

namespace kalvo
{
namespace
{
std::optional<UserFolders>& activeOverride()
{
    static std::optional<UserFolders> folders;
    return folders;
}

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share (freedesktop rule).
juce::File xdgDataHome()
{
    // A relative or unset XDG_DATA_HOME falls back to ~/.local/share.
    if (const char* variable = std::getenv ("XDG_DATA_HOME"))
    {
        const auto path = juce::String::fromUTF8 (variable);
        if (juce::File::isAbsolutePath (path))
            return juce::File (path);
    }
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
}
} // namespace

UserFolders UserFolders::ofAccount()
{
    return { juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), xdgDataHome() };
}

UserFolders UserFolders::current()
{
    if (const auto& replacement = activeOverride())
        return *replacement;
    return ofAccount();
}

UserFolders::ScopedOverride::ScopedOverride (UserFolders replacement)
    : previous (activeOverride())
{
    activeOverride() = std::move (replacement);
}

UserFolders::ScopedOverride::~ScopedOverride()
{
    activeOverride() = previous;
}

} // namespace kalvo
