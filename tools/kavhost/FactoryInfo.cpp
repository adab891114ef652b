/*
 * Opens a VST3 module directly with the dynamic loader and copies what its factory declares into
 * plain strings, with no plug-in instance created. The order is fixed: load, look up the three
 * exports, run the entry function, read the factory, release it, then run the exit function. An
 * empty result comes with a reason in `error`; on success `error` is left untouched.
 */
#include "FactoryInfo.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <dlfcn.h>

namespace kavhost
{
namespace
{
using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*)();
using GetFactoryFunction = Steinberg::IPluginFactory* (*) ();

juce::String hexOf (const Steinberg::TUID id)
{
    // Each byte gives exactly two digits: 0x0A becomes "0A", where without the padding it would be
    // "A" and the ID would come out short.
    juce::String text;
    for (int i = 0; i < 16; ++i)
        text << juce::String::toHexString (static_cast<unsigned char> (id[i])).paddedLeft ('0', 2).toUpperCase();
    return text;
}
} // namespace

juce::File moduleFileOf (const juce::File& bundle)
{
    const auto folder = bundle.getChildFile ("Contents").getChildFile ("x86_64-linux");
    // For Foo.vst3 this gives Contents/x86_64-linux/Foo.so, so a renamed bundle no longer matches
    // its module.
    return folder.getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

std::optional<FactoryInfo> readFactory (const juce::File& bundle, juce::String& error)
{
    const auto module = moduleFileOf (bundle);
    if (! module.existsAsFile())
    {
        error = "no plug-in module at " + module.getFullPathName();
        return std::nullopt;
    }

    // Kept loaded: the framework's own loader opens the same module afterwards.
    void* handle = dlopen (module.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr)
    {
        error = "cannot load " + module.getFullPathName() + ": " + juce::String (dlerror());
        return std::nullopt;
    }

    const auto entry = reinterpret_cast<ModuleEntryFunction> (dlsym (handle, "ModuleEntry"));
    const auto exit = reinterpret_cast<ModuleExitFunction> (dlsym (handle, "ModuleExit"));
    const auto getFactory = reinterpret_cast<GetFactoryFunction> (dlsym (handle, "GetPluginFactory"));

    std::optional<FactoryInfo> result;
    if (entry == nullptr || exit == nullptr || getFactory == nullptr)
        error = "the module does not export the VST3 entry points";
    else if (! entry (handle))
        error = "the module's entry function failed";
    else
    {
        if (auto* factory = getFactory())
        {
            FactoryInfo info;
            Steinberg::PFactoryInfo factoryInfo;
            if (factory->getFactoryInfo (&factoryInfo) == Steinberg::kResultOk)
                info.vendor = factoryInfo.vendor;

            // A class whose info cannot be read is skipped, so the list can be shorter than the
            // factory's count.
            for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
            {
                Steinberg::PClassInfo classInfo;
                if (factory->getClassInfo (i, &classInfo) == Steinberg::kResultOk)
                    info.classes.push_back ({ classInfo.name, classInfo.category, hexOf (classInfo.cid) });
            }
            factory->release();
            result = std::move (info);
        }
        else
            error = "the module returned no plug-in factory";
        // Runs only after a successful entry call, and after the factory has been released.
        exit();
    }

    // Gives back this handle only; RTLD_NODELETE keeps the module mapped.
    dlclose (handle);
    return result;
}
} // namespace kavhost
