/*
 * Moves a file into a freedesktop trash on Linux and BSD, and otherwise hands it to JUCE's
 * File::moveToTrash. moveToTrash first creates "Trash", "files" and "info" under dataHome, then
 * tries one candidate name after another. Each name is claimed by creating its .trashinfo record
 * exclusively, and only then is the file renamed into "files", so a record exists before its file
 * arrives. If the move fails, the record is removed again. A regular file on another filesystem is
 * copied and deleted instead of renamed.
 */
#include "framework/presets/Trash.h"

#include "framework/presets/ChildFile.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <cstdio>
 #include <cstring>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace kalvo
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
// Tries per name before giving up ("Name", "Name 2", ... "Name 999").
constexpr int maximumNameTries = 999;

// lstat rather than stat judges a symbolic link itself, so a link whose target is gone still
// counts as existing.
bool pathExists (const juce::String& path)
{
    struct stat info;
    return ::lstat (path.toRawUTF8(), &info) == 0;
}

// The trash's own folders are private to the account (mode 0700).
bool makePrivateFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;
    // When mkdir fails, the second isDirectory check still accepts a folder that appeared between
    // the first check and the mkdir.
    return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || folder.isDirectory();
}

// RFC 2396 escaping of every byte but the unreserved characters and the separators.
juce::String escapedPath (const juce::String& path)
{
    // Example: "/a b" becomes "/a%20b"; a byte whose hex form has one digit is padded, so 0x0A
    // gives "%0A".
    static const char* const keep = "-_.!~*'()/";
    juce::String escaped;
    for (auto* p = path.toRawUTF8(); *p != 0; ++p)
    {
        const auto byte = static_cast<unsigned char> (*p);
        const bool alphanumeric = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        // Each UTF-8 byte of a non-ASCII character is escaped on its own, so one such character
        // yields several %XX groups.
        if (alphanumeric || (byte < 0x80 && std::strchr (keep, byte) != nullptr))
            escaped += static_cast<char> (byte);
        else
            escaped += "%" + juce::String::toHexString (static_cast<int> (byte)).paddedLeft ('0', 2).toUpperCase();
    }
    return escaped;
}

juce::String trashInfoText (const juce::File& original)
{
    // The date is written as YYYY-MM-DDTHH:MM:SS, with no zone.
    return "[Trash Info]\nPath=" + escapedPath (original.getFullPathName())
         + "\nDeletionDate=" + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
}

enum class InfoResult { written, nameTaken, failed };

// Creates the info file only when no entry of that name exists yet (O_EXCL), so two
// deletions can never claim the same name.
InfoResult writeInfoExclusively (const juce::File& infoFile, const juce::String& text)
{
    const int descriptor = ::open (infoFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0)
        return errno == EEXIST ? InfoResult::nameTaken : InfoResult::failed;
    const auto* bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    // A short write counts as a failure; the partial record is unlinked so that no record stays
    // behind without its file.
    const bool written = ::write (descriptor, bytes, size) == static_cast<ssize_t> (size);
    const bool closed = ::close (descriptor) == 0;
    if (written && closed)
        return InfoResult::written;
    ::unlink (infoFile.getFullPathName().toRawUTF8());
    return InfoResult::failed;
}

// A file on another drive than the trash cannot be renamed into it: a regular file is copied
// there and then removed (a link or folder stays where it is).
bool copyAcrossDrives (const juce::File& file, const juce::File& target)
{
    struct stat info;
    // Only regular files are copied; for a link or a folder this returns false, leaving it in
    // place.
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;
    if (file.copyFileTo (target) && file.deleteFile())
        return true;
    ::unlink (target.getFullPathName().toRawUTF8());
    return false;
}

juce::String candidateName (const juce::File& file, int attempt)
{
    // Example: attempt 3 for "Pad.preset" gives "Pad 3.preset".
    if (attempt == 1)
        return file.getFileName();
    return file.getFileNameWithoutExtension() + " " + juce::String (attempt) + file.getFileExtension();
}
} // namespace

bool moveToTrash (const juce::File& file, const juce::File& dataHome)
{
    // A default-constructed File has no path, so nothing is moved.
    if (file == juce::File() || ! pathExists (file.getFullPathName()) || dataHome == juce::File())
        return false;

    const auto trash = childFileNamed (dataHome, "Trash");
    const auto files = childFileNamed (trash, "files");
    const auto info = childFileNamed (trash, "info");
    if (! (dataHome.isDirectory() || dataHome.createDirectory()))
        return false;
    if (! makePrivateFolder (trash) || ! makePrivateFolder (files) || ! makePrivateFolder (info))
        return false;

    const auto infoText = trashInfoText (file);
    for (int attempt = 1; attempt <= maximumNameTries; ++attempt)
    {
        const auto name = candidateName (file, attempt);
        const auto infoFile = childFileNamed (info, name + ".trashinfo");
        const auto target = childFileNamed (files, name);
        // A name whose target already exists in "files" is skipped even when its record is free,
        // because rename would replace that target.
        if (pathExists (target.getFullPathName()))
            continue;
        const auto result = writeInfoExclusively (infoFile, infoText);
        if (result == InfoResult::nameTaken)
            continue;
        if (result == InfoResult::failed)
            return false;
        // EXDEV means the source and the trash lie on different filesystems, so only the copy
        // fallback can move the file.
        if (std::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0
            || (errno == EXDEV && copyAcrossDrives (file, target)))
            return true;
        ::unlink (infoFile.getFullPathName().toRawUTF8());
        return false;
    }
    return false;
}
#else
bool moveToTrash (const juce::File& file, const juce::File&)
{
    return file.exists() && file.moveToTrash();
}
#endif

} // namespace kalvo
