#pragma once

#include "assets/AssetArchive.h"
#include "core/amp/AmpModelLoader.h"

#include <memory>
#include <set>
#include <string>

// Model files for a processor under test, which has no asset archive beside it.
namespace kavtest
{
// Every bank and boost from the generated per-position models (position p plays p / 10);
// names in `missing` have no file.
inline ampModelLoading::AssetOpener fixtureAmpModels (std::set<std::string> missing = {})
{
    return [missing] (const juce::String& name) -> std::unique_ptr<juce::InputStream>
    {
        if (missing.count (name.toStdString()) != 0)
            return nullptr;
        const auto position = name.fromFirstOccurrenceOf ("amp", false, false).retainCharacters ("0123456789");
        return juce::File (KAV_MODEL_FIXTURES_DIR)
            .getChildFile ("amp_position" + juce::String (position.getIntValue()) + ".nmod")
            .createInputStream();
    };
}

#ifdef KAV_TEST_ARCHIVE
// The 36 amp models of the asset archive the build ships.
inline ampModelLoading::AssetOpener shippedAmpModels()
{
    std::shared_ptr<AssetArchive> archive = AssetArchive::open (juce::File (KAV_TEST_ARCHIVE));
    return [archive] (const juce::String& name) -> std::unique_ptr<juce::InputStream>
    {
        const auto& block = archive->get ("legacy/" + name);
        if (block.getSize() == 0)
            return nullptr;
        return std::make_unique<juce::MemoryInputStream> (block, false);
    };
}
#endif
} // namespace kavtest
