#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>

// The named resources over one archive: resource i is the entry "legacy/" + its file name.
// An entry counts only when it holds at least the declared size, so whoever reads a resource
// through its declared size stays inside the bytes held.
class NamedResourceTable
{
public:
    static constexpr int numResources = 85;

    struct Resource
    {
        const char* name;
        const char* fileName;
        int declaredSize; // of the archive built with this module; 0 for resources it does not ship
        const char** binaryDataSlot;
    };

    // The fixed table in table order, generated from the built archive.
    static const std::array<Resource, numResources>& resources() noexcept;

    // Reads the entries now; `archive` returns an entry's bytes by path, or an empty block. The
    // blocks must outlive the table.
    using Archive = std::function<const juce::MemoryBlock& (const juce::String& path)>;
    explicit NamedResourceTable (const Archive& archive);

    const char* data (int index) const noexcept;

    // The lookup of the binary-data namespace: size 0 first; for an exact name match the
    // declared size and the data (null when missing); null for a null or unknown name.
    const char* find (const char* name, int& size) const noexcept;

    static const char* originalFilename (const char* name) noexcept;

private:
    static int indexOf (const char* name) noexcept;

    std::array<const char*, numResources> pointers {};
};
