#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace kalvo
{

// The account folders the framework keeps user files in. Tests point them elsewhere,
// so that no test reads or writes the real documents folder or the real trash.
struct UserFolders
{
    juce::File documents; // holds the maker's folder of presets, default and favourites
    juce::File dataHome;  // the XDG data home whose "Trash" takes deleted files (Linux)

    // The folders of the running account: the override while one is in place.
    static UserFolders current();

    // The real folders of the running account.
    static UserFolders ofAccount();

    // Replaces current() for its lifetime (message thread; overrides nest).
    class ScopedOverride;
};

class UserFolders::ScopedOverride
{
public:
    // Makes replacement the current folders.
    explicit ScopedOverride (UserFolders replacement);
    // Brings back the folders that were current before.
    ~ScopedOverride();
    ScopedOverride (const ScopedOverride&) = delete;
    ScopedOverride& operator= (const ScopedOverride&) = delete;

private:
    std::optional<UserFolders> previous;
};

} // namespace kalvo
