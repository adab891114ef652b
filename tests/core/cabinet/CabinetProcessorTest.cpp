/*
 * Runs the cabinet inside the complete processor, from parameters and saved state to processed
 * audio. isolateTheCabinet bypasses the other stages, and impulseTail then tells from the energy
 * behind an impulse whether a response is being convolved. The tests need prepareToPlay before
 * audio, and a restored state before the bypasses are set.
 */
#include "core/PluginProcessor.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
using kavtest::setParameter;

// Everything but the cabinet out of the way, so an impulse shows what the cabinet does.
void isolateTheCabinet (KAVAMPAudioProcessor& processor)
{
    for (const auto* id : { "gatebypass", "pedalbypass", "fxbypass", "ampbypass" })
        setParameter (processor, id, 1.0f);
}

// Plays silence until the cabinet has settled, then an impulse; returns the energy after the
// first 64 samples of the response.
double impulseTail (KAVAMPAudioProcessor& processor)
{
    // The 40 silent blocks are 20480 samples, about 430 ms at 48 kHz, enough for a switch to fade
    // out, wait and fade in. Skipping 64 samples after the impulse leaves out the dry impulse
    // itself, so a path without a cabinet gives zero.
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 40; ++i)
    {
        block.clear();
        processor.processBlock (block, midi);
    }
    block.clear();
    block.setSample (0, 0, 1.0f);
    block.setSample (1, 0, 1.0f);
    processor.processBlock (block, midi);

    double tail = 0.0;
    for (int i = 64; i < 512; ++i)
        tail += block.getSample (0, i) * block.getSample (0, i);
    return tail;
}

TEST (CabinetInTheProcessor, HundredPreparationsAndReleasesStartAndStopTheDesigner)
{
    KAVAMPAudioProcessor processor;
    EXPECT_FALSE (processor.cabinetIrs.isWorkerRunning()) << "construction starts no thread";

    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        processor.prepareToPlay (cycle % 3 == 0 ? 96000.0 : 48000.0, 256);
        ASSERT_TRUE (processor.cabinetIrs.isWorkerRunning()) << cycle;
        if (cycle % 10 == 0)
            setParameter (processor, "cabMic1Distance", static_cast<float> (cycle));
        block.clear();
        processor.processBlock (block, midi);
        // Releasing on even cycles alone means that every second prepareToPlay arrives while the
        // worker still runs. The last cycle, 99, is odd, which leaves a running worker for the
        // destructor to stop.
        if (cycle % 2 == 0)
            processor.releaseResources();
        ASSERT_EQ (processor.cabinetIrs.isWorkerRunning(), cycle % 2 != 0) << cycle;
    }
    // Destroyed while its worker runs.
}

TEST (CabinetInTheProcessor, SwitchingTheCabinetOffLeavesNoTail)
{
    KAVAMPAudioProcessor processor;
    isolateTheCabinet (processor);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_GT (impulseTail (processor), 1e-4);

    setParameter (processor, "irenable", 0.0f);
    // Exactly zero, because a dry impulse is just scaled at sample 0 and contributes nothing from
    // sample 64 on.
    EXPECT_EQ (impulseTail (processor), 0.0);
}
TEST (CabinetInTheProcessor, UserFileComesBackWithTheStateAndPlays)
{
    const juce::TemporaryFile file (".wav");
    {
        juce::AudioBuffer<float> ir (1, 2400);
        for (int i = 0; i < ir.getNumSamples(); ++i)
            ir.setSample (0, i, std::exp (-i / 300.0f) * (i % 2 == 0 ? 0.5f : -0.3f));
        // The writer must be destroyed at the end of this scope, which completes the header and
        // closes the stream, before any processor reads the file.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file.getFile()), 48000.0, 1, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (ir, 0, ir.getNumSamples());
    }

    juce::MemoryBlock state;
    {
        // The first processor is gone before the second one exists, so the choice and the file
        // path can reach it through the state block alone.
        KAVAMPAudioProcessor first;
        setParameter (first, "irChoice", 4.0f);
        ASSERT_TRUE (first.loadCustomIrFile (file.getFile()));
        first.getStateInformation (state);
    }

    KAVAMPAudioProcessor second;
    second.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // Comes after setStateInformation, since the state carries parameters and would overwrite
    // bypasses set earlier.
    isolateTheCabinet (second);
    EXPECT_EQ (second.cabinetIrs.getCustomIrPath(), file.getFile().getFullPathName());
    second.prepareToPlay (48000.0, 512);
    EXPECT_EQ (second.cabinetStage.getSlotInUse(), 4);
    EXPECT_TRUE (second.cabinetStage.isActive());
    EXPECT_GT (impulseTail (second), 1e-4);
}
} // namespace
