#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"

namespace
{
constexpr int designWidth = 2200;
constexpr int designHeight = 1350;
} // namespace

KAVAMPAudioProcessorEditor::KAVAMPAudioProcessorEditor (KAVAMPAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    setSize (designWidth / 2, designHeight / 2);
}

KAVAMPAudioProcessorEditor::~KAVAMPAudioProcessorEditor()
{
    processor.tunerActive.store (false);
}

void KAVAMPAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff16181c));
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.setFont (28.0f);
    g.drawText (processor.getName(), getLocalBounds(), juce::Justification::centred);
}
