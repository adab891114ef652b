/*
 * Gives cabinet tests a live parameter tree, a cabinet set that reads from it, and a private
 * temporary folder for response files. A test moves a parameter with set, writes files with
 * writeIr and then drives irs itself, while designersMade shows how often a designer had to be
 * built. The folder exists only between SetUp and TearDown.
 */
#pragma once

#include "core/PluginProcessor.h"
#include "core/cabinet/CabinetFixtures.h"
#include "core/cabinet/CabinetIrs.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

// A parameter tree to read the microphones from (the processor's, left unprepared) and a
// cabinet set over it with the small test designer.
class CabinetTest : public testing::Test
{
protected:
    KAVAMPAudioProcessor processor;
    int designersMade = 0;
    // Must stay declared after processor and designersMade: members are built in declaration
    // order, and this initialiser reads the one and hands over a callback that increments the
    // other.
    CabinetIrs irs { processor.cabMicResponse, processor.parameters.getRawParameterValue ("irChoice"),
                     [this]
                     {
                         ++designersMade;
                         return cabinetFixtures::makeDesigner();
                     } };
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("kav-cabinet-test-" + juce::Uuid().toString());

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    void set (const char* id, float plainValue)
    {
        auto* p = processor.parameters.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    // A short decaying response written as a WAV file.
    juce::File writeIr (const juce::String& name, int channels = 2, int frames = 2400, double rate = 48000.0)
    {
        juce::AudioBuffer<float> audio (channels, frames);
        // Every channel gets the same samples. The decay constant is 200 frames, so the even-frame
        // peak of 0.5 has dropped to about 0.18 at frame 200.
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < frames; ++i)
                audio.setSample (ch, i, (i % 2 == 0 ? 0.5f : -0.25f) * std::exp (-i / 200.0f));
        const auto file = folder.getChildFile (name);
        const auto bytes = cabinetFixtures::wavBytes (audio, rate, 24);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }
};
