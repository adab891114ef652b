/*
 * Runs a whole WAV file through a hosted plug-in in memory and writes the result at the end. Input
 * and options are checked first, then the plug-in is loaded and given its states, parameter values
 * and bus layout, and only then prepared and fed block by block. The resulting state is read after
 * the last block. State files are written before the WAV, so a failure there leaves an existing
 * output WAV untouched.
 */
#include "Render.h"

#include "PluginHost.h"
#include "PluginState.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace kavhost
{
namespace
{
// Merges the events of all tracks into one buffer, positioned in samples from the start of the
// file. At 48000 Hz an event at 0.5 s lands on sample 24000.
bool readMidi (const juce::File& file, double sampleRate, juce::MidiBuffer& events, juce::String& error)
{
    juce::FileInputStream stream (file);
    juce::MidiFile midi;
    if (! stream.openedOk() || ! midi.readFrom (stream))
    {
        error = "cannot read MIDI file " + file.getFullPathName();
        return false;
    }
    // Must run before the meta events are dropped below, since the tempo changes it relies on are
    // meta events.
    midi.convertTimestampTicksToSeconds();
    for (int track = 0; track < midi.getNumTracks(); ++track)
        for (const auto* event : *midi.getTrack (track))
            if (! event->message.isMetaEvent())
                events.addEvent (event->message, juce::roundToInt (event->message.getTimeStamp() * sampleRate));
    return true;
}

std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (! stream->openedOk())
        return nullptr;
    // The reader takes over the stream; passing true also has the stream deleted when no reader
    // can be made.
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (stream.release(), true));
}
} // namespace

bool render (const juce::File& bundle, const juce::File& inputWav, const juce::File& outputWav,
             const RenderOptions& options, juce::String& error)
{
    const auto reader = openWav (inputWav);
    if (reader == nullptr || reader->numChannels < 1)
    {
        error = "cannot read WAV file " + inputWav.getFullPathName();
        return false;
    }
    if (options.channels != 1 && options.channels != 2)
    {
        error = "channels must be 1 or 2";
        return false;
    }
    if (options.blockSize < 1)
    {
        error = "block size must be at least 1";
        return false;
    }

    // Nothing is resampled: another rate only changes what the samples mean. One second at 44100
    // Hz rendered at 48000 stays 44100 samples and lasts about 0.92 s.
    const double rate = options.sampleRate > 0.0 ? options.sampleRate : reader->sampleRate;
    const int length = static_cast<int> (reader->lengthInSamples);
    juce::AudioBuffer<float> input (static_cast<int> (reader->numChannels), length);
    reader->read (&input, 0, length, 0, true, true);

    auto hosted = HostedPlugin::load (bundle, rate, options.blockSize, error);
    if (hosted == nullptr)
        return false;
    auto& plugin = hosted->instance();

    // The order matters: the plug-in's own state is applied second, so it wins over the host
    // state, and the parameter values set afterwards win over both.
    for (const auto& [file, fromPlugin] :
         { std::pair { options.stateIn, false }, std::pair { options.pluginStateIn, true } })
    {
        if (file == juce::File())
            continue;
        juce::MemoryBlock state;
        if (! file.loadFileAsData (state))
        {
            error = "cannot read state file " + file.getFullPathName();
            return false;
        }
        if (fromPlugin)
            state = hostStateFromPluginState (state);
        plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    for (const auto& [id, value] : options.parameterValues)
        if (! hosted->setParameter (id, value, error))
            return false;

    juce::MidiBuffer allEvents;
    if (options.midiFile != juce::File() && ! readMidi (options.midiFile, rate, allEvents, error))
        return false;

    const auto set = options.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    // The layout is settled before prepareToPlay, so the plug-in prepares for the channel count it
    // will get.
    if (! plugin.setBusesLayout (layout))
    {
        error = "the plug-in refuses " + juce::String (options.channels) + " channel(s) in and out";
        return false;
    }

    plugin.setNonRealtime (true);
    plugin.prepareToPlay (rate, options.blockSize);

    juce::AudioBuffer<float> output (options.channels, length);
    juce::AudioBuffer<float> block (options.channels, options.blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += options.blockSize)
    {
        const int n = juce::jmin (options.blockSize, length - start);
        // The last block may be shorter: with 1000 samples and blocks of 512, the second has 488.
        // The final true keeps the existing allocation.
        block.setSize (options.channels, n, false, false, true);
        // Output channels beyond the input's last one repeat it, so a mono file feeds both sides
        // of a stereo plug-in. With one channel, only the input's first is used.
        for (int ch = 0; ch < options.channels; ++ch)
            block.copyFrom (ch, 0, input, juce::jmin (ch, input.getNumChannels() - 1), start, n);

        midi.clear();
        // Moves positions from file to block: with start 512, an event at 600 arrives at 88.
        // Events at or past the end of the audio are never sent.
        midi.addEvents (allEvents, start, n, -start);
        plugin.processBlock (block, midi);

        for (int ch = 0; ch < options.channels; ++ch)
            output.copyFrom (ch, start, block, ch, 0, n);
    }
    plugin.releaseResources();

    if (options.stateOut != juce::File() || options.pluginStateOut != juce::File())
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        const auto pluginState = pluginStateFromHostState (state);
        if (options.pluginStateOut != juce::File() && ! pluginState)
        {
            error = "the host state holds no plug-in state";
            return false;
        }
        // The value_or fallback never reaches a file: without a plug-in state, either the check
        // above has returned or pluginStateOut is unset and skipped.
        for (const auto& [file, data] : { std::pair { options.stateOut, state },
                                          std::pair { options.pluginStateOut, pluginState.value_or (state) } })
        {
            if (file != juce::File() && ! file.replaceWithData (data.getData(), data.getSize()))
            {
                error = "cannot write state file " + file.getFullPathName();
                return false;
            }
        }
    }

    // FileOutputStream appends to an existing file, so the old one has to go first.
    outputWav.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (outputWav);
    if (! stream->openedOk())
    {
        error = "cannot write WAV file " + outputWav.getFullPathName();
        return false;
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, static_cast<unsigned int> (options.channels), 32, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot write WAV file " + outputWav.getFullPathName();
        return false;
    }
    // The writer owns the stream from here on. Until it exists, the unique_ptr keeps ownership, so
    // the failure path above still frees the stream.
    stream.release();
    return writer->writeFromAudioSampleBuffer (output, 0, length);
}
} // namespace kavhost
