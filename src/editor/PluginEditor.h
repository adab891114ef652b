#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KAVAMPAudioProcessor;

// The plug-in's editor window. It draws in a 2200 x 1350 design space scaled to the window.
class KAVAMPAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit KAVAMPAudioProcessorEditor (KAVAMPAudioProcessor& processor);
    ~KAVAMPAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

private:
    KAVAMPAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KAVAMPAudioProcessorEditor)
};
