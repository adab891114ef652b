#include "assets/PackedBinaryData.h"

#include "assets/NamedResourceTable.h"
#include "assets/ZorvAssets.h"

namespace BinaryData
{
namespace
{
const NamedResourceTable& table()
{
    static const NamedResourceTable instance ([] (const juce::String& path) -> const juce::MemoryBlock&
                                              { return ZorvAssets::get (path); });
    return instance;
}

bool fill()
{
    for (int i = 0; i < NamedResourceTable::numResources; ++i)
        *NamedResourceTable::resources()[static_cast<size_t> (i)].binaryDataSlot = table().data (i);
    return true;
}
} // namespace
} // namespace BinaryData

// The fill at module load: opens the archive and points every named resource at its bytes. The
// module's link line names this symbol, so the fill is linked in before any code uses the table.
extern "C" const bool kav_named_resource_fill;
const bool kav_named_resource_fill = BinaryData::fill();

namespace BinaryData
{
const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    return table().find (resourceNameUTF8, dataSizeInBytes);
}

const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8)
{
    return NamedResourceTable::originalFilename (resourceNameUTF8);
}
} // namespace BinaryData
