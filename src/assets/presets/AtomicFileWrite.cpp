#include "assets/presets/AtomicFileWrite.h"

#include <cstdio>

namespace kavamp
{
bool replaceFileAtomically (const juce::File& target, const void* data, std::size_t size)
{
    // Hidden and with another extension, so a file left by a crash is never listed as a preset;
    // the random part keeps two writers of the same target apart.
    const auto temporary = target.getSiblingFile ("." + target.getFileName() + "."
                                                  + juce::String::toHexString (juce::Random().nextInt64()) + ".tmp");
    if (temporary.exists())
        return false;

    bool written = false;
    {
        juce::FileOutputStream out (temporary);
        written = out.openedOk() && out.write (data, size);
        out.flush();
        written = written && out.getStatus().wasOk();
    }

    // POSIX rename replaces the target in one step; the framework's move deletes it first.
    if (written && std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;

    temporary.deleteFile();
    return false;
}
} // namespace kavamp
