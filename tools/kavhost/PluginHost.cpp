/*
 * Loads a VST3 bundle, sets its parameters from displayed text, asks which bus layouts it takes,
 * and writes a text description of it. Most work goes through the framework's instance, but
 * layouts with a disabled bus and the plug-in's own latency are asked straight from its VST3
 * processor interface. A description asks for the layouts first, then activates the plug-in, reads
 * latency and tail, and releases its resources before listing parameters.
 */
#include "PluginHost.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <cstdlib>

namespace kavhost
{
HostedPlugin::HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> instance, juce::PluginDescription description)
    : plugin (std::move (instance)), pluginDescription (std::move (description))
{
}

std::unique_ptr<HostedPlugin> HostedPlugin::load (const juce::File& bundle, double sampleRate, int blockSize,
                                                  juce::String& error)
{
    if (! bundle.isDirectory() || ! bundle.hasFileExtension (".vst3"))
    {
        error = "no VST3 bundle at " + bundle.getFullPathName();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    // The array owns the descriptions, so the first one is copied into the hosted plug-in before
    // this function returns. Where a bundle holds several plug-ins, the first is the one loaded.
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    auto instance = format.createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        // The format has already written its own reason into `error`; the prefix is put in front
        // of it.
        error = "cannot create the plug-in: " + error;
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<HostedPlugin> (new HostedPlugin (std::move (instance), *types.getFirst()));
}

juce::String HostedPlugin::hostIdFor (const juce::String& pluginParameterId)
{
    // The VST3 layer hashes the string ID and clears the top bit for hosts that dislike negative IDs.
    const auto hash = static_cast<juce::uint32> (pluginParameterId.hashCode()) & 0x7fffffffu;
    // Printed as an unsigned decimal: a hash of -1 is 0xffffffff, becomes 0x7fffffff and reads
    // "2147483647".
    return juce::String (hash);
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (const juce::String& id) const
{
    // The given text is tried both hashed and as it stands, so a string ID and a host-side number
    // both work; the first parameter that matches either wins.
    const auto hashed = hostIdFor (id);
    for (auto* parameter : plugin->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == hashed || hosted->getParameterID() == id)
                return parameter;
    return nullptr;
}

std::optional<double> leadingNumber (const juce::String& text)
{
    // Kept in a local because `begin` and `end` point into its storage.
    const auto trimmed = text.trim();
    const char* begin = trimmed.toRawUTF8();
    char* end = nullptr;
    const double value = std::strtod (begin, &end);
    // strtod leaves `end` at the start when it converts nothing, which tells "Off" from a real 0.
    if (end == begin)
        return std::nullopt;
    return value;
}

bool HostedPlugin::setParameter (const juce::String& id, const juce::String& valueText, juce::String& error)
{
    auto* parameter = findParameter (id);
    if (parameter == nullptr)
    {
        error = "unknown parameter ID '" + id + "'";
        return false;
    }

    // The texts at both ends of the normalised range decide how the value is read: as a number
    // within a range, as a named step, or as text for the plug-in to convert.
    const auto lowText = parameter->getText (0.0f, 64);
    const auto highText = parameter->getText (1.0f, 64);
    const auto low = leadingNumber (lowText);
    const auto high = leadingNumber (highText);
    const auto requested = leadingNumber (valueText);

    if (low && high && requested)
    {
        // The ends are ordered first because a display may run downwards. With ends "10" and "0",
        // a request of 4 passes and 12 is refused; the limits themselves are allowed.
        if (*requested < juce::jmin (*low, *high) || *requested > juce::jmax (*low, *high))
        {
            error = "value " + valueText + " for '" + id + "' is outside its range " + lowText + " .. " + highText;
            return false;
        }
    }
    else if (parameter->isDiscrete() && parameter->getNumSteps() > 1 && parameter->getNumSteps() <= 4096)
    {
        // Named steps (a switch's Off/On, a choice's items): accept a step's text or its index.
        const int steps = parameter->getNumSteps();
        // Stays empty until a step matches, so that step 0, whose value is 0.0, still counts as
        // found.
        std::optional<float> normalised;
        for (int step = 0; step < steps && ! normalised; ++step)
        {
            // Spreads the steps evenly over 0..1: three steps lie at 0, 0.5 and 1. The check for
            // more than one step above keeps the divisor from being zero.
            const auto v = static_cast<float> (step) / static_cast<float> (steps - 1);
            if (parameter->getText (v, 64).equalsIgnoreCase (valueText.trim()))
                normalised = v;
        }
        // The index counts from 0 and is tried only after the texts, so a step labelled "2" wins
        // over the step at index 2. With four steps, index 2 gives 2/3; 1.5 and 4 are refused.
        if (! normalised && requested && *requested == std::floor (*requested) && *requested >= 0 && *requested < steps)
            normalised = static_cast<float> (*requested) / static_cast<float> (steps - 1);
        if (! normalised)
        {
            error = "value " + valueText + " for '" + id + "' is none of its settings " + lowText + " .. " + highText;
            return false;
        }
        parameter->setValueNotifyingHost (*normalised);
        return true;
    }
    else if (! requested)
    {
        error = "value " + valueText + " for '" + id + "' is not a number";
        return false;
    }

    // The plug-in's own text conversion gives the normalised value, so its scaling need not be
    // known here.
    parameter->setValueNotifyingHost (parameter->getValueForText (valueText.trim()));
    return true;
}

namespace
{
Steinberg::Vst::SpeakerArrangement arrangementOf (const juce::AudioChannelSet& set)
{
    namespace arr = Steinberg::Vst::SpeakerArr;
    if (set == juce::AudioChannelSet::mono())
        return arr::kMono;
    if (set == juce::AudioChannelSet::stereo())
        return arr::kStereo;
    if (set == juce::AudioChannelSet::create5point1())
        return arr::k51;
    // A disabled bus ends here, as does any set not listed above.
    return arr::kEmpty;
}

// Gets the plug-in's component through the framework's extension visitor. The result stays null
// when the instance does not present itself as a VST3 client, so callers check it. The pointer is
// borrowed and must not be released by them.
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    plugin.getExtensions (visitor);
    return visitor.component;
}
} // namespace

bool HostedPlugin::supportsLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out) const
{
    if (! in.isDisabled() && ! out.isDisabled())
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return plugin->checkBusesLayoutSupported (layout);
    }

    // The framework's hosting disables a bus by deactivating it, which a VST3 plug-in cannot
    // refuse, so it would call every such layout supported. The plug-in's own answer comes from
    // offering it an empty arrangement for the bus.
    namespace vst = Steinberg::Vst;
    auto* component = componentOf (*plugin);
    void* object = nullptr;
    if (component == nullptr || component->queryInterface (vst::IAudioProcessor::iid, &object) != Steinberg::kResultOk)
        return false;
    // A successful queryInterface adds a reference, which the release below gives back.
    auto* processor = static_cast<vst::IAudioProcessor*> (object);

    // Asking for a layout can change it, so the current arrangements are read first and put back
    // after the answer, whether it was yes or no.
    vst::SpeakerArrangement previousIn = 0, previousOut = 0;
    processor->getBusArrangement (vst::kInput, 0, previousIn);
    processor->getBusArrangement (vst::kOutput, 0, previousOut);

    auto requestedIn = arrangementOf (in), requestedOut = arrangementOf (out);
    const bool accepted = processor->setBusArrangements (&requestedIn, 1, &requestedOut, 1) == Steinberg::kResultTrue;
    processor->setBusArrangements (&previousIn, 1, &previousOut, 1);
    processor->release();
    return accepted;
}

bool HostedPlugin::activate (double sampleRate, int blockSize)
{
    plugin->prepareToPlay (sampleRate, blockSize);

    // The host reads the latency before the plug-in prepares; the plug-in's notice of the new
    // one goes through its own message thread and reaches ours as a message.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;
    // Both figures are read afresh on each pass. If they agree at once, no messages are
    // dispatched.
    while (plugin->getLatencySamples() != pluginLatency())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        // Dispatches messages in slices of 5 ms. Sleeping here instead would keep the latency
        // notice waiting in the queue until the deadline.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

int HostedPlugin::pluginLatency() const
{
    auto* component = componentOf (*plugin);
    void* object = nullptr;
    // Without a processor interface the host's own figure is returned, so the wait in activate()
    // ends at once.
    if (component == nullptr
        || component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, &object) != Steinberg::kResultOk)
        return plugin->getLatencySamples();

    auto* processor = static_cast<Steinberg::Vst::IAudioProcessor*> (object);
    const auto latency = static_cast<int> (processor->getLatencySamples());
    processor->release();
    return latency;
}

juce::String describePlugin (HostedPlugin& hosted, double sampleRate, int blockSize, bool allParameters)
{
    auto& plugin = hosted.instance();
    const auto& description = hosted.description();
    juce::String text;
    text << "name: " << description.name << "\n"
         << "vendor: " << description.manufacturerName << "\n"
         << "version: " << description.version << "\n"
         << "category: " << description.category << "\n";

    struct NamedSet
    {
        const char* name;
        juce::AudioChannelSet set;
    };
    // Each set is tried as input against each as output, giving 16 layout lines, from disabled ->
    // disabled to 5.1 -> 5.1.
    const NamedSet sets[] { { "disabled", juce::AudioChannelSet::disabled() },
                            { "mono", juce::AudioChannelSet::mono() },
                            { "stereo", juce::AudioChannelSet::stereo() },
                            { "5.1", juce::AudioChannelSet::create5point1() } };
    for (const auto& in : sets)
        for (const auto& out : sets)
            text << "layout: " << in.name << " -> " << out.name << ": "
                 << (hosted.supportsLayout (in.set, out.set) ? "accepted" : "refused") << "\n";

    // Layouts can only be asked while the plug-in is inactive; latency only once it is active.
    const bool noticed = hosted.activate (sampleRate, blockSize);
    // The latency shown is the host's figure. If the wait ran out, the plug-in's own figure is
    // added beside it.
    text << "latency: " << plugin.getLatencySamples() << " samples"
         << (noticed ? "" : " (the plug-in reports " + juce::String (hosted.pluginLatency()) + ", never told the host)")
         << "\n"
         << "tail: " << juce::String (plugin.getTailLengthSeconds(), 3) << " s\n";
    plugin.releaseResources();

    // The rows are gathered apart from the text because their count is printed above them.
    int listed = 0;
    juce::String rows;
    for (auto* parameter : plugin.getParameters())
    {
        if (! allParameters && ! parameter->isAutomatable())
            continue;
        ++listed;
        // Inside the loop this name hides the function's argument. A parameter without a hosted ID
        // leaves that column empty.
        const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        const auto defaultValue = parameter->getDefaultValue();
        // Tab-separated columns: index, host-side ID, name, normalised default and the default as
        // displayed. The index is the plug-in's own, so parameters left out show as gaps in the
        // numbering.
        rows << parameter->getParameterIndex() << "\t"
             << (hosted != nullptr ? hosted->getParameterID() : juce::String()) << "\t" << parameter->getName (128)
             << "\t" << juce::String (defaultValue, 6) << "\t" << parameter->getText (defaultValue, 64) << "\n";
    }
    text << "parameters: " << listed << "\n" << rows;
    return text;
}
} // namespace kavhost
