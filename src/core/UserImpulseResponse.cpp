/*
 * Accepts a custom IR file only when a basic-format reader opens it and reports at least one
 * channel and one sample, then stores its path under cabLock; a refused file leaves the stored
 * path as it was.
 */
#include "core/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

bool KAVAMPAudioProcessor::loadCustomIrFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples < 1)
        return false;

    const juce::ScopedLock lock (cabLock);
    userIrPath = file.getFullPathName();
    return true;
}
