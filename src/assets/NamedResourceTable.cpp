/*
 * Resolves every resource to a pointer once, in the constructor, and answers later lookups from
 * that array without asking the archive again.
 */
#include "assets/NamedResourceTable.h"

#include <cstring>

NamedResourceTable::NamedResourceTable (const Archive& archive)
{
    for (size_t i = 0; i < pointers.size(); ++i)
    {
        const auto& resource = resources()[i];
        const auto& block = archive (juce::String ("legacy/") + juce::String::fromUTF8 (resource.fileName));
        // A short entry leaves its pointer null. The test for more than zero bytes matters when
        // the declared size is 0, which an empty block would otherwise satisfy.
        if (block.getSize() > 0 && block.getSize() >= static_cast<size_t> (resource.declaredSize))
            pointers[i] = static_cast<const char*> (block.getData());
    }
}

const char* NamedResourceTable::data (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numResources) ? pointers[static_cast<size_t> (index)] : nullptr;
}

const char* NamedResourceTable::find (const char* name, int& size) const noexcept
{
    size = 0;
    const int index = indexOf (name);
    if (index < 0)
        return nullptr;
    // The size is set even if the pointer turns out null, so a caller must test the pointer, not
    // the size.
    size = resources()[static_cast<size_t> (index)].declaredSize;
    return data (index);
}

const char* NamedResourceTable::originalFilename (const char* name) noexcept
{
    const int index = indexOf (name);
    return index < 0 ? nullptr : resources()[static_cast<size_t> (index)].fileName;
}

int NamedResourceTable::indexOf (const char* name) noexcept
{
    if (name == nullptr)
        return -1;
    for (int i = 0; i < numResources; ++i)
        if (std::strcmp (resources()[static_cast<size_t> (i)].name, name) == 0)
            return i;
    return -1;
}
