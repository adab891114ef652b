/*
 * Loads a VST3 bundle's shared object with dlopen, takes the first audio effect class from its
 * factory and runs it through raw interface pointers. The calls build on each other: load yields
 * the component and its processor, start must succeed before process is used, and the destructor
 * unwinds in reverse. The reference counts are kept by hand.
 */
#include "host/RawVst3Component.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <dlfcn.h>

#include <filesystem>

namespace
{
using namespace Steinberg;

using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*)();
using GetFactoryFunction = IPluginFactory* (*) ();

Vst::SpeakerArrangement arrangementFor (int channels)
{
    // Any count other than 1 asks for stereo, so 3 does too.
    return channels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;
}
} // namespace

std::unique_ptr<RawVst3Component> RawVst3Component::load (const std::string& bundlePath, std::string& error)
{
    std::error_code failure;
    const auto bundle = std::filesystem::canonical (bundlePath, failure);
    // For /tmp/Foo.vst3 this gives /tmp/Foo.vst3/Contents/x86_64-linux/Foo.so. The canonical path
    // has no trailing slash, which would leave the stem empty.
    const auto modulePath = (bundle / "Contents" / "x86_64-linux" / bundle.stem()).string() + ".so";

    // From here the destructor cleans up on every early return. The private constructor rules out
    // make_unique.
    std::unique_ptr<RawVst3Component> host (new RawVst3Component());
    host->module = dlopen (modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (host->module == nullptr)
    {
        error = "cannot load " + modulePath + ": " + dlerror();
        return nullptr;
    }

    // ModuleEntry has to run before the factory is requested, and it receives the dlopen handle.
    const auto entry = reinterpret_cast<ModuleEntryFunction> (dlsym (host->module, "ModuleEntry"));
    const auto getFactory = reinterpret_cast<GetFactoryFunction> (dlsym (host->module, "GetPluginFactory"));
    if (entry == nullptr || getFactory == nullptr || ! entry (host->module))
    {
        error = "the module's entry points are missing or failed";
        return nullptr;
    }

    auto* factory = getFactory();
    if (factory == nullptr)
    {
        error = "no plug-in factory";
        return nullptr;
    }

    // Stops at the first audio effect class that can be instantiated; classes of other categories
    // are skipped.
    for (int32 i = 0; i < factory->countClasses() && host->component == nullptr; ++i)
    {
        PClassInfo info;
        if (factory->getClassInfo (i, &info) != kResultOk || std::string (info.category) != kVstAudioEffectClass)
            continue;
        void* object = nullptr;
        if (factory->createInstance (info.cid, Vst::IComponent::iid, &object) == kResultOk)
            host->component = static_cast<Vst::IComponent*> (object);
    }
    factory->release();

    if (host->component == nullptr || host->component->initialize (nullptr) != kResultOk)
    {
        error = "cannot create the audio component";
        return nullptr;
    }

    void* object = nullptr;
    // A successful query adds a reference, so processor and component are each released once.
    if (host->component->queryInterface (Vst::IAudioProcessor::iid, &object) != kResultOk)
    {
        error = "the component is no audio processor";
        return nullptr;
    }
    host->processor = static_cast<Vst::IAudioProcessor*> (object);
    return host;
}

RawVst3Component::~RawVst3Component()
{
    if (active)
    {
        processor->setProcessing (false);
        component->setActive (false);
    }
    if (processor != nullptr)
        processor->release();
    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
    if (module != nullptr)
    {
        // The objects' code lives in the module, so they are released before ModuleExit, and
        // dlclose comes last.
        if (const auto exit = reinterpret_cast<ModuleExitFunction> (dlsym (module, "ModuleExit")))
            exit();
        dlclose (module);
    }
}

bool RawVst3Component::start (int inputChannels, int outputChannels, double sampleRate, int maxBlock)
{
    auto in = arrangementFor (inputChannels);
    auto out = arrangementFor (outputChannels);
    // Arrangements and setup are negotiated while the component is still inactive.
    if (processor->setBusArrangements (&in, 1, &out, 1) != kResultTrue)
        return false;
    component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

    // maxBlock is the upper limit for numSamples in later process calls.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlock, sampleRate };
    if (processor->setupProcessing (setup) != kResultOk || component->setActive (true) != kResultOk)
        return false;
    // Set only once activation succeeded, so the destructor never deactivates a component that did
    // not start.
    active = true;
    processor->setProcessing (true);
    return true;
}

bool RawVst3Component::process (Vst::AudioBusBuffers& input, Vst::AudioBusBuffers& output, int numSamples)
{
    // The constructor nulls the parameter, event and context pointers, so the plug-in gets audio
    // only.
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    return processor->process (data) == kResultOk;
}
