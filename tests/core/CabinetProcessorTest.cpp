#include "core/PluginProcessor.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ (impulseTail (processor), 0.0);
}
} // namespace
