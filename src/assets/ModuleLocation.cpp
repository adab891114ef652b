#include "assets/ModuleLocation.h"

#include <dlfcn.h>

#include <filesystem>

namespace ModuleLocation
{
namespace
{
// Only its address matters: it lies inside this module's image.
const char moduleAnchor = 0;
} // namespace

juce::File archiveFor (const juce::String& modulePath, const juce::File& workingDirectory)
{
    namespace fs = std::filesystem;
    if (modulePath.isEmpty())
        return {};

    // The loader reports the path the module was opened with: it may be relative, and it may
    // hold "." or ".." steps that a plain parent-of-parent walk would misread.
    fs::path module (modulePath.toStdString());
    if (module.is_relative())
        module = fs::path (workingDirectory.getFullPathName().toStdString()) / module;
    const auto archive = module.lexically_normal().parent_path().parent_path() / "Resources" / "KAVAMP.assets.zip";
    return juce::File (juce::String::fromUTF8 (archive.c_str()));
}

juce::File archiveForThisModule()
{
    Dl_info info {};
    if (dladdr (&moduleAnchor, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return archiveFor (juce::String::fromUTF8 (info.dli_fname), juce::File::getCurrentWorkingDirectory());
}
} // namespace ModuleLocation
