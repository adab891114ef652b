#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace kavhost
{
// What the module's plug-in factory declares, read straight from its exported entry points.
struct FactoryClass
{
    juce::String name;
    juce::String category;
    juce::String classId; // 32 hex digits, in the order the four 32-bit words are declared
};

struct FactoryInfo
{
    juce::String vendor;
    std::vector<FactoryClass> classes;
};

// The module file inside a bundle: Contents/x86_64-linux/<name>.so.
juce::File moduleFileOf (const juce::File& bundle);

std::optional<FactoryInfo> readFactory (const juce::File& bundle, juce::String& error);
} // namespace kavhost
