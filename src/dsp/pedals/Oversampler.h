#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

namespace grisal::dsp
{
// The framework's half-band polyphase IIR oversampler at maximum quality, 2^order times, with
// the framework's own designs and arithmetic; order 0 passes the signal through. Its phase
// response is the only delay it adds (no integer-latency compensation). It runs the channels of
// a block side by side, so that each one's allpass chains overlap the other's, and leaves the
// channels a block does not carry alone.
class Oversampler
{
public:
    static constexpr int maxChannels = 2;

    // Allocates: designs the stages, sizes the buffers and clears them.
    void prepare (int numChannels, int maxBlock, int order);

    void reset() noexcept;

    bool isPrepared() const noexcept { return prepared; }
    int maxBlock() const noexcept { return maxSamples; }

    // Up-samples at most maxBlock() samples; the result lives in the oversampler until down().
    juce::dsp::AudioBlock<float> up (const juce::dsp::AudioBlock<const float>& block) noexcept;
    void down (juce::dsp::AudioBlock<float>& block) noexcept;

    // At the base rate.
    float latencyInSamples() const noexcept { return latency; }

private:
    // One 2x stage: the two polyphase paths of its up and down filters, their states, and the
    // samples at its output rate.
    struct Stage
    {
        std::vector<float> up, down;
        int upDirect = 0, downDirect = 0;
        std::array<std::vector<float>, maxChannels> upState, downState;
        std::array<float, maxChannels> downDelay {};
        juce::AudioBuffer<float> buffer;

        void clear() noexcept;
        // n input samples of `channels` into the buffer, 2n each.
        void processUp (const float* const* input, int numChannels, int n) noexcept;
        // 2n samples of the buffer into n of `output`.
        void processDown (float* const* output, int numChannels, int n) noexcept;
    };

    std::vector<Stage> stages;
    juce::AudioBuffer<float> passThrough;
    int channels = 0;
    int maxSamples = 0;
    float latency = 0.0f;
    bool prepared = false;
};
} // namespace grisal::dsp
