#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/common/DelayTap.h"
#include "dsp/common/OnePole.h"
#include "pitch/Voice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace grisal::dsp
{
// The reverb: a mono sum through a pre-delay and four diffusers into an eight-line feedback
// delay network with Householder mixing, two modulated lines and per-line damping, tapped twice
// for a stereo tail. Options: Dark (a gentle low-pass), Reverse (the tail played backwards in
// crossfaded windows) and Shimmer (the tail an octave up, fed back into the network).
class FxChamber
{
public:
    enum Type
    {
        room,
        plate,
        hall,
        spring
    };

    static const char* typeName (int type) noexcept;

    void prepare (double newSampleRate, int maxBlock);
    void reset() noexcept;

    // Knobs of 0..1 and the type; redesigns only what moved.
    void setParams (float decay, float tone, float blend, int type) noexcept;
    // Line gains and damping from the decay, the shimmer setting and the type.
    void updateGains() noexcept;
    // The first target after a reset is taken at once; later ones are glided to.
    void setStereoTarget (float target) noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    double sampleRate() const noexcept { return rate; }
    float stereoTarget() const noexcept { return stereoGoal.value; }
    // The stereo share playing now, gliding to its target.
    float stereoAmount() const noexcept { return stereo.current; }

    // Settings, written by the owner every span.
    bool enabled = false;
    bool dark = false;
    bool reverse = false;
    float shimmer = 0.0f; // 0..1; call updateGains() when it changes

private:
    static constexpr int numLines = 8;
    static constexpr int numDiffusers = 4;

    struct DelayLine
    {
        std::vector<float> buffer;
        int writePosition = 0;
        int length = 8;

        void clear() noexcept;
    };

    struct NetworkLine : DelayLine
    {
        float gain = 0.0f;
        float damping = 0.0f;
        float dampingState = 0.0f;
    };

    struct Side
    {
        Biquad tone;
        OnePoleLowPass lowPass;
        DcBlocker dcBlocker;
        std::vector<float> reverseBuffer;
        float darkState = 0.0f;
    };

    void clearState() noexcept;
    void setType (int newType) noexcept;
    void designTone (float tone) noexcept;
    void resetShimmerPath() noexcept;
    void feedShimmer (int numSamples) noexcept;
    float nextShimmerSample() noexcept;

    double rate = 48000.0;
    int maxBlock = 512;

    std::array<NetworkLine, numLines> lines;
    std::array<DelayLine, numDiffusers> diffusers;
    DelayLine preDelayLine;
    Biquad inputHighPass, shimmerHighPass, shimmerLowPass;
    std::array<Side, 2> sides;
    double phase = 0.0;

    // Reverse: two read heads half a window apart, running backwards, crossfaded by a Hann window.
    std::vector<float> reverseWindow;
    int reverseLength = 2;
    int reverseWrite = 0;
    int reverseIndex = 0;

    float darkCoefficient = 0.0f;

    // Shimmer: the tail, shifted up an octave a chunk at a time, waits in a ring until it is fed
    // back, so the loop is a fixed delay whatever the span lengths.
    dunmor::pitch::Voice voice;
    std::vector<float> shimmerWork;
    std::vector<float> shimmerRing;
    int ringRead = 0;
    int ringWrite = 0;
    int ringFill = 0;
    bool shimmerActive = false;
    bool shimmerPathClear = false;

    OnePoleSmoother fade, blend, stereo, shimmerAmount, darkAmount, reverseAmount;
    FirstTargetSnaps stereoGoal;

    float decaySeconds = 2.0f;
    float size = 0.75f;
    float preDelayMs = 0.5f;
    float highDecaySeconds = 12.0f;
    float wetGain = 0.353f;
    float lastTone = -1.0f;
    int type = plate;
};
} // namespace grisal::dsp
