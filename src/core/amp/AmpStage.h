#pragma once

#include "core/amp/AmpWindowAdoption.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// The amp models inside the chain: the active window's models, run in their rate islands and
// blended by the slot weights across the gain control, in mono or true stereo; then the
// loudness match of window and gain position and the dip crossfade between windows.
class AmpStage
{
public:
    AmpStage() noexcept : adoption (islands) {}

    // Sizes every buffer for spans of up to maxBlock samples; allocates.
    void prepare (double sampleRate, int maxBlock, int variant, float gainValue);
    void release();

    // Samples of delay the rate islands add, the processor's latency.
    int latency() const noexcept { return islands.left[0].getLatency(); }

    // Both buses stereo, two input channels and a right model in every slot of the window.
    bool canPlayTrueStereo (bool stereoBuses, int numChannels, int numIn) const noexcept;

    // The model blend, between the boost's stages. e is the gain value limited to the active
    // window's positions. In mono every channel ends with the one blended signal.
    void processModels (juce::AudioBuffer<float>& span, int n, int numIn, float e, bool trueStereo) noexcept;

    // After the tone filters: the loudness match at e, then the window crossfade, on the first
    // numProc channels. A finished fade-out adopts the pending window at gainValue.
    void processLevelAndCrossfade (juce::AudioBuffer<float>& span, int n, int numProc, float e,
                                   float gainValue) noexcept;

    // With the models bypassed or without a window, the delay histories start again from zero.
    void clearAlignment() noexcept;

    // Makes the right models and islands continue from the left ones' state; false when they
    // cannot be copied (other shapes or island settings).
    bool syncRightAmpToLeft (const AmpModelWindow& window) noexcept;

    struct StereoState
    {
        int mode = 0; // 0 dual mono, 1 fading to stereo, 2 true stereo
        bool syncNeeded = false;
        int identicalCount = 0;
        int fadePosition = 0;
        int fadeDelay = 6720;
        int fadeLength = 1920;
        int identicalThreshold = 24000;
    };

private:
    using Weights = AmpWindowAdoption::Weights;

    void blendChannel (const float* input, float* output, bool rightModels, const Weights& from, const Weights& to,
                       int n) noexcept;
    void align (float* samples, int n, int side, int position, int delay) noexcept;
    void processTrueStereo (juce::AudioBuffer<float>& span, int n, const Weights& from, const Weights& to) noexcept;

    AmpRateIslands islands;

public:
    AmpWindowAdoption adoption;
    StereoState stereo;

private:
    std::array<std::vector<float>, 3> slotScratch;
    std::vector<float> monoScratch;
    // Per side (left models, right models) and gain position 0..9: the last samples of that
    // position's delayed output.
    std::array<std::array<std::array<float, 4>, 10>, 2> alignment {};
};
