// Loads the freshly built bundle through the framework's VST3 hosting, as a DAW would.
#include "PluginHost.h"
#include "FactoryInfo.h"
#include "PluginState.h"
#include "support/ExpectedParameters.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <vector>

namespace
{
// Tests the built plug-in from outside, in two ways: loaded into this process through
// kavhost::HostedPlugin, and through the kavhost program run as a child process. The LoadedPlugin
// tests share one instance, while the Render tests exchange WAV and state files with kavhost and
// judge its exit code, printed text and output files. The bad-input test loads a new instance for
// each rendering and compares a spoiled input with a clean one. The paths of the bundle and of
// kavhost come from macros set by the build.
const juce::File bundle { KAV_TEST_BUNDLE };
const juce::File kavhostExe { KAV_TEST_KAVHOST };

// Loads the plug-in once for the whole suite, at 48000 Hz and blocks of 512. Since every test here
// sees the same instance, a test must leave it as it found it.
class LoadedPlugin : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        juce::String error;
        // Ownership passes from the smart pointer to the static one, which TearDownTestSuite has
        // to delete.
        hosted = kavhost::HostedPlugin::load (bundle, 48000.0, 512, error).release();
        ASSERT_NE (hosted, nullptr) << error;
    }

    static void TearDownTestSuite()
    {
        // The static pointer frees nothing by itself; deleting here unloads the plug-in while the
        // test program is still fully alive, not during static destruction.
        delete hosted;
        hosted = nullptr;
    }

    static inline kavhost::HostedPlugin* hosted = nullptr;
};

TEST_F (LoadedPlugin, FactoryDeclaresComponentAndController)
{
    juce::String error;
    // This reads the bundle's factory itself, not the shared instance, so the order of the classes
    // can be checked as well.
    const auto factory = kavhost::readFactory (bundle, error);
    ASSERT_TRUE (factory) << error;
    EXPECT_EQ (factory->vendor, "Dunmor Sound");
    ASSERT_EQ (factory->classes.size(), 2u);
    // Hosts find a plug-in in saved projects by its class ID, so a changed ID would leave those
    // projects without it.
    EXPECT_EQ (factory->classes[0].classId, "ABCDEF019182FAEB4D616E756B61766D");
    EXPECT_EQ (factory->classes[0].category, "Audio Module Class");
    EXPECT_EQ (factory->classes[0].name, "KAV AMP");
    EXPECT_EQ (factory->classes[1].classId, "ABCDEF011234ABCD4D616E756B61766D");
    EXPECT_EQ (factory->classes[1].category, "Component Controller Class");
    EXPECT_EQ (factory->classes[1].name, "KAV AMP");
}

TEST_F (LoadedPlugin, DescribesItself)
{
    const auto& d = hosted->description();
    EXPECT_EQ (d.name, "KAV AMP");
    EXPECT_EQ (d.manufacturerName, "Dunmor Sound");
    EXPECT_EQ (d.version, "3.0.1");
    EXPECT_EQ (d.category, "Fx");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
}

TEST_F (LoadedPlugin, ExposesTheParametersInHostOrderPlusBypass)
{
    juce::Array<juce::AudioProcessorParameter*> automatable;
    // Filtering by automation leaves out the MIDI controller parameters, which would otherwise
    // swamp the list.
    for (auto* p : hosted->instance().getParameters())
        if (p->isAutomatable())
            automatable.add (p);

    // Fatal, because the loop below indexes into this array.
    ASSERT_EQ (automatable.size(), 144);
    for (size_t i = 0; i < kavtest::expectedParameters.size(); ++i)
    {
        const auto& expected = kavtest::expectedParameters[i];
        auto* hostedParameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (automatable[static_cast<int> (i)]);
        ASSERT_NE (hostedParameter, nullptr);
        // Names and IDs are compared by position, so a parameter moved within the list fails even
        // if nothing else about it changed.
        EXPECT_EQ (hostedParameter->getParameterID(), kavhost::HostedPlugin::hostIdFor (expected.id)) << expected.id;
        EXPECT_EQ (hostedParameter->getName (128), expected.name);
    }
    EXPECT_EQ (automatable.getLast()->getName (128), "Bypass");
    EXPECT_EQ (hosted->instance().getBypassParameter(), automatable.getLast());

    // The framework's VST3 layer adds 16 channels x 130 MIDI controller parameters for a plug-in taking MIDI.
    EXPECT_EQ (hosted->instance().getParameters().size(), 144 + 2080);
}

// The module finds the archive two folders above its own file while it loads, and keeps it open
// for its lifetime.
TEST_F (LoadedPlugin, OpensTheAssetArchiveOfItsBundle)
{
    namespace fs = std::filesystem;
    // The canonical path has its symbolic links resolved, which it needs to equal the real path
    // reported for an open file. It throws when the archive does not exist.
    const auto archive =
        fs::canonical (fs::path (bundle.getFullPathName().toStdString()) / "Contents/Resources/KAVAMP.assets.zip");
    bool open = false;
    // On Linux this folder holds one symbolic link per open descriptor of the process. The plug-in
    // is loaded into this process, so its open files appear here too.
    for (const auto& fd : fs::directory_iterator ("/proc/self/fd"))
    {
        std::error_code error;
        // A link that cannot be read gives an empty path through the error code instead of
        // throwing, and an empty path never equals the archive's.
        open = open || fs::read_symlink (fd.path(), error) == archive;
    }
    EXPECT_TRUE (open) << archive;
}

TEST_F (LoadedPlugin, AcceptsTheMonoAndStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    // Mono may stay mono or widen to stereo, but stereo may not shrink to mono, and surround is
    // refused on either side.
    EXPECT_TRUE (hosted->supportsLayout (Set::mono(), Set::mono()));
    EXPECT_TRUE (hosted->supportsLayout (Set::mono(), Set::stereo()));
    EXPECT_TRUE (hosted->supportsLayout (Set::stereo(), Set::stereo()));
    EXPECT_FALSE (hosted->supportsLayout (Set::stereo(), Set::mono()));
    EXPECT_FALSE (hosted->supportsLayout (Set::create5point1(), Set::stereo()));
    EXPECT_FALSE (hosted->supportsLayout (Set::stereo(), Set::create5point1()));
    // A disabled main bus is refused by the plug-in itself, not merely deactivated by the host.
    EXPECT_FALSE (hosted->supportsLayout (Set::disabled(), Set::stereo()));
    EXPECT_FALSE (hosted->supportsLayout (Set::mono(), Set::disabled()));
    EXPECT_FALSE (hosted->supportsLayout (Set::disabled(), Set::disabled()));
    // Asking leaves the plug-in's own layout as it was.
    EXPECT_EQ (hosted->instance().getChannelLayoutOfBus (true, 0), Set::stereo());
    EXPECT_EQ (hosted->instance().getChannelLayoutOfBus (false, 0), Set::stereo());
}

TEST_F (LoadedPlugin, ReportsNoLatencyAndTheShortTailByDefault)
{
    auto& plugin = hosted->instance();
    // The rate matters: at 48000 Hz the latency is 0, while the info test further down expects 23
    // samples at 44100 Hz.
    plugin.prepareToPlay (48000.0, 512);
    EXPECT_EQ (plugin.getLatencySamples(), 0);
    EXPECT_NEAR (plugin.getTailLengthSeconds(), 0.15, 1e-9);
    // Undoes the preparation, as the other tests share this instance.
    plugin.releaseResources();
}

//==============================================================================
struct RunResult
{
    // The value -1 also stands for a kavhost that could not be started.
    int exitCode;
    juce::String output;
};

// Runs kavhost and returns its exit code with everything it printed, errors included. The
// arguments go over as a list, so paths with spaces need no quoting.
RunResult runKavhost (const juce::StringArray& arguments)
{
    juce::StringArray command { kavhostExe.getFullPathName() };
    command.addArray (arguments);
    juce::ChildProcess process;
    if (! process.start (command))
        return { -1, "could not start kavhost" };
    // The output is read to its end before the wait. The other way round, a child that filled the
    // pipe would block on writing while this side waited for it to exit.
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { static_cast<int> (process.getExitCode()), output };
}

// Gives channel 0 a 220 Hz tone and channel 1 a 330 Hz tone, both at half of full scale, so
// swapped or merged channels cannot pass for the right ones.
juce::AudioBuffer<float> sine (int channels, int length, double rate)
{
    juce::AudioBuffer<float> buffer (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i,
                              0.5f
                                  * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi
                                                                  * (220.0 + 110.0 * ch) * i / rate)));
    return buffer;
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate)
{
    // An output stream on an existing file would append to it, and some tests write into temporary
    // files.
    file.deleteFile();
    juce::WavAudioFormat wav;
    auto* stream = new juce::FileOutputStream (file);
    // The writer takes over the stream. At 32 bits it stores floating-point samples, so the file
    // adds no rounding to the comparison. Its destruction at the end of the function completes the
    // header, and the file is ready for kavhost on return.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream, rate, static_cast<unsigned int> (buffer.getNumChannels()), 32, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

// Returns an empty buffer when the file cannot be read as WAV, which the caller notices by the
// channel count.
juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels),
                                     static_cast<int> (reader->lengthInSamples));
    // The last two flags ask for both the left and the right channel.
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

// Gives each test its own pair of temporary WAV files, which are deleted with the fixture.
class Render : public testing::Test
{
protected:
    juce::TemporaryFile input { ".wav" };
    juce::TemporaryFile output { ".wav" };
};

TEST_F (Render, SinePlaysAtTheOutputGain)
{
    // With blocks of 333, the 4000 samples make 12 full blocks and a last one of 4, so the length
    // check also covers a short final block.
    const auto in = sine (2, 4000, 48000.0);
    writeWav (input.getFile(), in, 48000.0);

    // With the gate, the amp and the cabinet out of the way and every later stage passing, "output"
    // at 0 dB plays +4.667 dB, less the -6.5 dB level of the path without a cabinet.
    const auto result = runKavhost ({ "render", bundle.getFullPathName(), input.getFile().getFullPathName(),
                                      output.getFile().getFullPathName(), "--block", "333", "--set", "gatebypass=1",
                                      "--set", "irenable=0", "--set", "ampbypass=1" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto out = readWav (output.getFile());
    ASSERT_EQ (out.getNumChannels(), 2);
    ASSERT_EQ (out.getNumSamples(), in.getNumSamples());
    // The two levels add up to -1.833 dB, a factor of about 0.81: a peak of 0.5 has to come out
    // near 0.405.
    const float gain = std::pow (10.0f, (4.667f - 6.5f) / 20.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < in.getNumSamples(); ++i)
            ASSERT_NEAR (out.getSample (ch, i), gain * in.getSample (ch, i), 1e-5f)
                << "channel " << ch << " sample " << i;
}

TEST_F (Render, RefusesBadInvocationsWithAMessage)
{
    writeWav (input.getFile(), sine (1, 100, 44100.0), 44100.0);
    const auto in = input.getFile().getFullPathName();
    const auto out = output.getFile().getFullPathName();
    const auto missingBundle = bundle.getSiblingFile ("missing.vst3").getFullPathName();
    // A folder exists as a path but cannot be read as WAV, so the run gets past a mere check for a
    // missing file.
    const auto notWav = bundle.getChildFile ("Contents").getFullPathName();

    struct Case
    {
        juce::StringArray arguments;
        const char* message;
    };
    // Each row has one mistake and is otherwise valid, which ties the message to that mistake. The
    // last one shows that info checks the bundle as well as render.
    const Case cases[] {
        { { "render", missingBundle, in, out }, "no VST3 bundle" },
        { { "render", bundle.getFullPathName(), notWav, out }, "cannot read WAV" },
        { { "render", bundle.getFullPathName(), in, out, "--set", "noSuchParameter=1" }, "unknown parameter ID" },
        { { "render", bundle.getFullPathName(), in, out, "--set", "input=30" }, "outside its range" },
        { { "render", bundle.getFullPathName(), in, out, "--set", "fx2Type=Cathedral" }, "none of its settings" },
        { { "info", missingBundle }, "no VST3 bundle" },
    };
    for (const auto& c : cases)
    {
        const auto result = runKavhost (c.arguments);
        // The exit code alone is not enough: a crash, or a kavhost that never started, would be
        // non-zero too. The message shows that the mistake was recognised.
        EXPECT_NE (result.exitCode, 0) << c.arguments.joinIntoString (" ");
        EXPECT_TRUE (result.output.contains (c.message)) << result.output;
    }
}

// Bindings cannot be learnt from the command line, so the first run loads a plug-in state that
// has them; the second run restores what the first one saved.
TEST_F (Render, SavedStateRestoresParametersAndBindingsInAnotherRun)
{
    writeWav (input.getFile(), sine (2, 2000, 48000.0), 48000.0);

    // Builds the plug-in's own state by hand: a PARAM element with id and value for each
    // parameter, and the bindings in a MidiMappings child. Parameters that are not named here are
    // left for the plug-in to fill in.
    juce::XmlElement made ("PARAMS");
    for (const auto& [id, value] :
         { std::pair { "gate", -40.0 }, std::pair { "fx1Time", 0.7 }, std::pair { "pedalChain", 33.0 } })
    {
        auto* param = made.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    const std::pair<const char*, int> madeBindings[] { { "input", 65 },
                                                       { "bypass", 16256 },
                                                       { "midiBlock2Knob1", 4097 } };
    auto* mappings = made.createNewChildElement ("MidiMappings");
    for (const auto& [target, key] : madeBindings)
    {
        auto* binding = mappings->createNewChildElement ("Binding");
        binding->setAttribute ("parameter", target);
        binding->setAttribute ("key", key);
    }
    juce::MemoryBlock madeBlob;
    // Wraps the XML in the framework's binary form, the one getXmlFromBinary takes apart again at
    // the end.
    juce::AudioProcessor::copyXmlToBinary (made, madeBlob);

    juce::TemporaryFile madeState, hostState, secondState;
    ASSERT_TRUE (madeState.getFile().replaceWithData (madeBlob.getData(), madeBlob.getSize()));

    // Two kinds of state are in play. The first run takes the plug-in's own state, adds two
    // settings from the command line and saves the state as a host keeps it.
    const auto first = runKavhost ({ "render", bundle.getFullPathName(), input.getFile().getFullPathName(),
                                     output.getFile().getFullPathName(), "--plugin-state-in",
                                     madeState.getFile().getFullPathName(), "--set", "input=3.5", "--set",
                                     "fx2Type=Hall", "--state-out", hostState.getFile().getFullPathName() });
    ASSERT_EQ (first.exitCode, 0) << first.output;
    // This run gets no settings of its own, so whatever differs from the defaults must have come
    // through the host state. It writes the plug-in's own state, which the test can read as XML.
    const auto second =
        runKavhost ({ "render", bundle.getFullPathName(), input.getFile().getFullPathName(),
                      output.getFile().getFullPathName(), "--state-in", hostState.getFile().getFullPathName(),
                      "--plugin-state-out", secondState.getFile().getFullPathName() });
    ASSERT_EQ (second.exitCode, 0) << second.output;

    juce::MemoryBlock blob;
    ASSERT_TRUE (secondState.getFile().loadFileAsData (blob));
    const auto state = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
    ASSERT_NE (state, nullptr);
    ASSERT_TRUE (state->hasTagName ("PARAMS"));

    std::map<juce::String, double> values;
    for (auto* param : state->getChildWithTagNameIterator ("PARAM"))
        values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");
    // Counted before the lookups below, because looking up a missing ID adds it to the map with
    // the value 0.
    EXPECT_EQ (values.size(), kavtest::expectedParameters.size());
    // Input and fx2Type come from the command line, with "Hall" stored as 2; gate, fx1Time and
    // pedalChain come from the hand-made state; output was touched by neither.
    const std::pair<const char*, double> expected[] {
        { "input", 3.5 },   { "fx2Type", 2.0 },     { "gate", -40.0 },
        { "fx1Time", 0.7 }, { "pedalChain", 33.0 }, { "output", 0.0 },
    };
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (values[id], value, 1e-5) << id;

    std::vector<std::pair<juce::String, int>> bindings;
    for (auto* binding : state->getChildByName ("MidiMappings")->getChildWithTagNameIterator ("Binding"))
        bindings.emplace_back (binding->getStringAttribute ("parameter"), binding->getIntAttribute ("key"));
    // Compared as a list, so the bindings must keep their order as well as their targets and keys.
    EXPECT_EQ (bindings,
               (std::vector<std::pair<juce::String, int>> (std::begin (madeBindings), std::end (madeBindings))));
    // The attribute has to be there even though neither run named a response file.
    EXPECT_TRUE (state->hasAttribute ("customIrPath"));
}

// The plug-in sets its latency while the host activates it; the host learns it from the notice.
TEST_F (Render, InfoPrintsTheLatencyOfTheActivePlugin)
{
    for (const auto& [rate, latency] :
         { std::pair { "44100", "latency: 23 samples\n" }, std::pair { "48000", "latency: 0 samples\n" } })
    {
        const auto result = runKavhost ({ "info", bundle.getFullPathName(), "--rate", rate });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.contains (latency)) << rate << "\n" << result.output;
    }
    const auto result = runKavhost ({ "info", bundle.getFullPathName(), "--rate", "96000" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    // At this rate the exact number is left open. The line must be present first, since its
    // absence would also satisfy the check against 0 below.
    EXPECT_TRUE (result.output.contains ("latency: ")) << result.output;
    EXPECT_FALSE (result.output.contains ("latency: 0 samples")) << result.output;
    EXPECT_FALSE (result.output.contains ("never told the host")) << result.output;
}

TEST_F (Render, InfoListsTheAutomatableParameters)
{
    const auto result = runKavhost ({ "info", bundle.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("parameters: 144\n"));
    EXPECT_TRUE (result.output.contains ("class: ABCDEF019182FAEB4D616E756B61766D\tAudio Module Class\tKAV AMP"));
    EXPECT_TRUE (result.output.contains ("\tGate\t0.334000\t-66.60\n"));

    // Every layout line says what the plug-in accepts: one or two channels each way, never
    // stereo into mono, never a disabled main bus.
    const char* sets[] { "disabled", "mono", "stereo", "5.1" };
    // Goes through all 16 pairs. Three are accepted: mono to mono, mono to stereo and stereo to
    // stereo; the other 13 must be listed as refused.
    for (const auto* in : sets)
        for (const auto* out : sets)
        {
            // Wrapped in juce::String to compare the text; two plain char pointers would compare
            // addresses.
            const auto inOk = juce::String (in) == "mono" || juce::String (in) == "stereo";
            const auto outOk = juce::String (out) == "mono" || juce::String (out) == "stereo";
            const bool accepted = inOk && outOk && ! (juce::String (in) == "stereo" && juce::String (out) == "mono");
            const auto line =
                juce::String ("layout: ") + in + " -> " + out + ": " + (accepted ? "accepted" : "refused");
            EXPECT_TRUE (result.output.contains (line + "\n")) << line;
        }
}

//==============================================================================
// What a faulty plug-in before ours in a host's chain can hand over: not-a-number, infinity and
// absurd magnitudes. Whatever the configuration, the output stays finite, and soon after the bad
// samples it plays as a fresh instance plays the same clean input.
namespace badInput
{
constexpr int hostBlock = 256;
// Bursts begin 0.4 s apart. Settling and comparing take 0.3 s after a burst's last sample, and the
// longest burst is 100 samples, so each window ends before the next burst begins.
constexpr double firstBurst = 0.3, burstSpacing = 0.4;
constexpr double settled = 0.1, compared = 0.2; // seconds after a burst's last bad sample

// A run of bad samples; the test flips the sign of every second one.
struct Burst
{
    float value;
    int length;
};
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
const Burst bursts[] { { nan, 10 }, { inf, 1 }, { 1e30f, 100 } };

using Settings = std::vector<std::pair<const char*, double>>;

// Names a set of parameter values laid over the plug-in's defaults. With userFile set, the state
// also carries the path of a response file.
struct Configuration
{
    const char* name;
    Settings settings;
    bool userFile = false;
};

const Configuration defaults { "defaults", {} };
const Configuration ampOnly { "amp only", { { "irenable", 0.0 } } };
const Configuration cabinetMono { "designed cabinet", { { "ampbypass", 1.0 }, { "irChoice", 2.0 } } };
const Configuration cabinetPair { "designed stereo pair",
                                  { { "ampbypass", 1.0 }, { "cabMic2Enabled", 1.0 }, { "cabMicStereo", 1.0 } } };
const Configuration userFile { "user file", { { "ampbypass", 1.0 }, { "irChoice", 4.0 } }, true };
// Sets neither ampbypass nor irenable, so the amp and the cabinet keep their defaults while the
// other stages are switched on around them.
const Configuration everything { "every stage",
                                 { { "transposeon", 1.0 },
                                   { "pedalChain", 0x4321 },
                                   { "p1On", 1.0 },
                                   { "p2On", 1.0 },
                                   { "p3On", 1.0 },
                                   { "p4On", 1.0 },
                                   { "ampBank", 1.0 },
                                   { "ampBoost", 1.0 },
                                   { "stereo", 1.0 },
                                   { "eq_low", 6.0 },
                                   { "tight", 0.5 },
                                   { "cabMic2Enabled", 1.0 },
                                   { "cabMicStereo", 1.0 },
                                   { "fx1On", 1.0 },
                                   { "fx2On", 1.0 },
                                   { "fx3On", 1.0 },
                                   { "dechugOn", 1.0 },
                                   { "deharshOn", 1.0 } } };

struct Case
{
    // Refers to one of the constants above, which outlive every case.
    const Configuration& configuration;
    int inputs, outputs;
    double rate;
};

// Plucked notes, a little apart in the two channels, so that a stereo input plays in stereo.
juce::AudioBuffer<float> plucks (int channels, int length, double rate)
{
    juce::AudioBuffer<float> buffer (channels, length);
    const double notes[] { 110.0, 146.8, 196.0, 164.8 };
    for (int i = 0; i < length; ++i)
    {
        // A new note starts every 0.2 s, and the four pitches repeat. At 0.5 s, note is 2 and
        // since is 0.1, so the 196 Hz tone is 0.1 s into its decay.
        const double t = i / rate;
        const int note = static_cast<int> (t / 0.2);
        const double since = t - 0.2 * note;
        const double pluck =
            0.3 * std::exp (-8.0 * since) * std::sin (2.0 * juce::MathConstants<double>::pi * notes[note % 4] * since);
        // The second channel is quieter and has another faint tone. That tone does not decay, so
        // the input still carries a signal when a pluck has faded.
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (
                ch, i, static_cast<float> (pluck * (ch == 0 ? 1.0 : 0.8) + 0.002 * std::sin (0.37 * i * (ch + 1))));
    }
    return buffer;
}

// Settings go in through a plug-in state, so that the preparation already plays them.
juce::MemoryBlock stateFor (const Configuration& configuration, const juce::File& ir)
{
    juce::XmlElement state ("PARAMS");
    for (const auto& [id, value] : configuration.settings)
    {
        auto* param = state.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    if (configuration.userFile)
        state.setAttribute ("customIrPath", ir.getFullPathName());
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (state, blob);
    // The hosted instance expects the state in the host's wrapping, not the plug-in's bare blob.
    return kavhost::hostStateFromPluginState (blob);
}

// Renders the input through a newly loaded instance, so nothing left from an earlier run can reach
// the result. The order counts: state, bus layout and offline mode are all set before activation.
// If loading fails, it records the failure and returns an empty buffer, which the caller's length
// check catches.
juce::AudioBuffer<float> renderFresh (const Case& c, const juce::AudioBuffer<float>& input, const juce::File& ir)
{
    juce::String error;
    auto hosted = kavhost::HostedPlugin::load (bundle, c.rate, hostBlock, error);
    if (hosted == nullptr)
    {
        ADD_FAILURE() << error;
        return {};
    }
    auto& plugin = hosted->instance();
    const auto state = stateFor (c.configuration, ir);
    plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    const auto set = [] (int channels)
    { return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set (c.inputs));
    layout.outputBuses.add (set (c.outputs));
    EXPECT_TRUE (plugin.setBusesLayout (layout));
    plugin.setNonRealtime (true);
    hosted->activate (c.rate, hostBlock);

    const int length = input.getNumSamples();
    juce::AudioBuffer<float> output (c.outputs, length);
    // The plug-in works in place, so the block needs the larger of the two channel counts: one
    // input and two outputs take two channels.
    juce::AudioBuffer<float> block (juce::jmax (c.inputs, c.outputs), hostBlock);
    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += hostBlock)
    {
        const int n = juce::jmin (hostBlock, length - start);
        // The last block may be shorter; the final flag lets the buffer shrink without allocating
        // again.
        block.setSize (block.getNumChannels(), n, false, false, true);
        // With one input and two outputs, the second channel would otherwise go in holding the
        // previous block's output.
        block.clear();
        for (int ch = 0; ch < c.inputs; ++ch)
            block.copyFrom (ch, 0, input, ch, start, n);
        plugin.processBlock (block, midi);
        for (int ch = 0; ch < c.outputs; ++ch)
            output.copyFrom (ch, start, block, ch, 0, n);
    }
    plugin.releaseResources();
    return output;
}

// Sums the squared samples of one channel in double precision. The range must lie inside the
// buffer, as nothing here checks it.
double energy (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    double sum = 0.0;
    for (int i = start; i < start + length; ++i)
        sum += static_cast<double> (buffer.getSample (channel, i)) * buffer.getSample (channel, i);
    return sum;
}
} // namespace badInput

TEST (BadInput, OutputStaysFiniteAndRecoversWithinATenthOfASecond)
{
    using namespace badInput;
    // Every configuration runs twice, once at 44100 Hz and once at 96000 Hz, and once with mono
    // and once with stereo input.
    const Case cases[] {
        { defaults, 2, 2, 44100.0 },    { defaults, 1, 2, 96000.0 },    { ampOnly, 2, 2, 96000.0 },
        { ampOnly, 1, 1, 44100.0 },     { cabinetMono, 1, 1, 44100.0 }, { cabinetMono, 2, 2, 96000.0 },
        { cabinetPair, 1, 2, 96000.0 }, { cabinetPair, 2, 2, 44100.0 }, { userFile, 2, 2, 44100.0 },
        { userFile, 1, 1, 96000.0 },    { everything, 2, 2, 96000.0 },  { everything, 1, 2, 44100.0 },
    };

    juce::TemporaryFile irFile (".wav");
    // A decaying tone of 1440 samples, 30 ms at 48000 Hz. The second channel is shifted in phase
    // so the two differ, and the file's rate matches neither rate used by the cases.
    juce::AudioBuffer<float> ir (2, 1440);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < ir.getNumSamples(); ++i)
            ir.setSample (ch, i, std::exp (-i / 200.0f) * std::sin (0.3f * i + ch));
    writeWav (irFile.getFile(), ir, 48000.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.configuration.name << ", " << c.inputs << " in " << c.outputs << " out, "
                                         << c.rate << " Hz");
        // Each kind of burst in each input channel in turn.
        std::vector<std::pair<int, int>> spoiled; // first and last bad sample
        // Three kinds of burst for each input channel: a mono case gets 3 in about 1.5 s, a stereo
        // case 6 in about 2.7 s. The extra spacing after the last burst leaves room for its
        // window.
        const int numBursts = 3 * c.inputs;
        const auto length = static_cast<int> ((firstBurst + numBursts * burstSpacing) * c.rate);
        const auto clean = plucks (c.inputs, length, c.rate);
        auto bad = clean;
        for (int b = 0; b < numBursts; ++b)
        {
            const auto& burst = bursts[b % 3];
            const auto at = static_cast<int> ((firstBurst + b * burstSpacing) * c.rate);
            // The kind changes with each burst, the channel after every three. In stereo, burst 4
            // is the infinity in the second channel.
            for (int i = 0; i < burst.length; ++i)
                bad.setSample ((b / 3) % c.inputs, at + i, i % 2 == 0 ? burst.value : -burst.value);
            spoiled.emplace_back (at, at + burst.length - 1);
        }

        // Both renderings use the same configuration and fresh instances, so the spoiled samples
        // are the one difference between them.
        const auto out = renderFresh (c, bad, irFile.getFile());
        const auto expected = renderFresh (c, clean, irFile.getFile());
        // An instance that failed to load returns an empty buffer; stopping here keeps the loops
        // below from reading past its end.
        ASSERT_EQ (out.getNumSamples(), length);
        ASSERT_EQ (expected.getNumSamples(), length);

        for (int ch = 0; ch < c.outputs; ++ch)
        {
            // Covers the whole output, the bursts themselves included, not just the windows
            // compared later.
            for (int i = 0; i < length; ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (ch, i))) << "channel " << ch << " sample " << i;

            for (const auto& [first, last] : spoiled)
            {
                // At 44100 Hz the window starts 4410 samples after the last bad sample and is 8820
                // long.
                const auto from = last + static_cast<int> (settled * c.rate);
                const auto window = static_cast<int> (compared * c.rate);
                const double reference = energy (expected, ch, from, window);
                // A silent reference would make the division below meaningless.
                ASSERT_GT (reference, 0.0) << "channel " << ch << " after the burst at " << first;
                // Energies are compared, not samples, so small differences in detail are allowed.
                // Within 1 dB means a ratio between about 0.79 and 1.26; output that stayed muted
                // would fall far below that.
                EXPECT_NEAR (10.0 * std::log10 (energy (out, ch, from, window) / reference), 0.0, 1.0)
                    << "channel " << ch << " after the burst at " << first;
            }
        }
    }
}
} // namespace
