// kavhost: loads a VST3 bundle through the framework's VST3 hosting, as a DAW does.
//
//   kavhost info <bundle> [--all] [--rate R] [--block N]
//   kavhost render <bundle> <in.wav> <out.wav> [--rate R] [--block N] [--channels 1|2]
//                  [--set id=value]... [--state-in F] [--state-out F] [--midi file.mid]
//                  [--plugin-state-in F] [--plugin-state-out F]
//
// A --set value is written as the plug-in displays it (for a knob shown 0 to 10, "5" is half
// way); switches and choices take their text or their index. --state-in/--state-out read and
// write the host's state of the instance; --plugin-state-in/--plugin-state-out the plug-in's own
// state inside it (what the plug-in's getStateInformation writes), so that a state made by
// other means can be loaded. States load before the --set values and save after the render.

#include "FactoryInfo.h"
#include "PluginHost.h"
#include "Render.h"

#include <iostream>

namespace
{
constexpr int usageError = 2;
constexpr int failure = 1;

int usage()
{
    std::cerr << "usage: kavhost info <bundle> [--all] [--rate R] [--block N]\n"
                 "       kavhost render <bundle> <in.wav> <out.wav> [--rate R] [--block N] [--channels 1|2]\n"
                 "                      [--set id=value]... [--state-in F] [--state-out F] [--midi file.mid]\n"
                 "                      [--plugin-state-in F] [--plugin-state-out F]\n"
                 "  --state-in/--state-out: the host's state of the instance\n"
                 "  --plugin-state-in/--plugin-state-out: the plug-in's own state within it\n";
    return usageError;
}

int fail (const juce::String& message)
{
    std::cerr << "kavhost: " << message << "\n";
    return failure;
}

juce::File fileArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

bool parseNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.+-eE"))
        return false;
    value = trimmed.getDoubleValue();
    return true;
}

int runInfo (const juce::StringArray& args)
{
    if (args.size() < 1)
        return usage();
    const auto bundle = fileArgument (args[0]);
    bool all = false;
    double rate = 48000.0;
    double block = 512.0;
    for (int i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--all")
            all = true;
        else if (args[i] == "--rate" && i + 1 < args.size() && parseNumber (args[i + 1], rate))
            ++i;
        else if (args[i] == "--block" && i + 1 < args.size() && parseNumber (args[i + 1], block))
            ++i;
        else
            return usage();
    }

    juce::String error;
    auto hosted = kavhost::HostedPlugin::load (bundle, rate, static_cast<int> (block), error);
    if (hosted == nullptr)
        return fail (error);

    const auto factory = kavhost::readFactory (bundle, error);
    if (! factory)
        return fail (error);

    std::cout << "factory vendor: " << factory->vendor << "\n";
    for (const auto& entry : factory->classes)
        std::cout << "class: " << entry.classId << "\t" << entry.category << "\t" << entry.name << "\n";
    std::cout << kavhost::describePlugin (*hosted, rate, static_cast<int> (block), all);
    return 0;
}

int runRender (const juce::StringArray& args)
{
    if (args.size() < 3)
        return usage();

    kavhost::RenderOptions options;
    for (int i = 3; i < args.size(); ++i)
    {
        const auto& flag = args[i];
        if (i + 1 >= args.size())
            return usage();
        const auto& value = args[++i];
        double number = 0.0;

        if (flag == "--rate" && parseNumber (value, number) && number > 0.0)
            options.sampleRate = number;
        else if (flag == "--block" && parseNumber (value, number))
            options.blockSize = static_cast<int> (number);
        else if (flag == "--channels" && parseNumber (value, number))
            options.channels = static_cast<int> (number);
        else if (flag == "--set" && value.containsChar ('='))
            options.parameterValues.emplace_back (value.upToFirstOccurrenceOf ("=", false, false),
                                                  value.fromFirstOccurrenceOf ("=", false, false));
        else if (flag == "--state-in")
            options.stateIn = fileArgument (value);
        else if (flag == "--state-out")
            options.stateOut = fileArgument (value);
        else if (flag == "--plugin-state-in")
            options.pluginStateIn = fileArgument (value);
        else if (flag == "--plugin-state-out")
            options.pluginStateOut = fileArgument (value);
        else if (flag == "--midi")
            options.midiFile = fileArgument (value);
        else
            return usage();
    }

    juce::String error;
    if (! kavhost::render (fileArgument (args[0]), fileArgument (args[1]), fileArgument (args[2]), options, error))
        return fail (error);
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    if (args.isEmpty())
        return usage();

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto command = args[0];
    args.remove (0);

    if (command == "info")
        return runInfo (args);
    if (command == "render")
        return runRender (args);
    return usage();
}
