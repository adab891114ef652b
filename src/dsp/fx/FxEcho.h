#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/common/DelayTap.h"
#include "dsp/common/LogCoshClipper.h"
#include "dsp/common/OnePole.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <vector>

namespace grisal::dsp
{
// Stereo delay of up to six seconds: free or tempo-synced time, tone filters and a soft
// saturator in the repeats, optional modulation and lo-fi, ping-pong and width. The owner writes
// the public settings once per span; process() glides towards them.
class FxEcho
{
public:
    // Note lengths in beats for the synced time, from 1/24 to 6 beats.
    static constexpr std::array<double, 21> divisionBeats { 1.0 / 24.0, 1.0 / 16.0, 1.0 / 12.0, 3.0 / 32.0, 1.0 / 8.0,
                                                            1.0 / 6.0,  3.0 / 16.0, 1.0 / 4.0,  1.0 / 3.0,  3.0 / 8.0,
                                                            1.0 / 2.0,  2.0 / 3.0,  3.0 / 4.0,  1.0,        4.0 / 3.0,
                                                            3.0 / 2.0,  2.0,        8.0 / 3.0,  3.0,        4.0,
                                                            6.0 };

    // The note name of a division index (held within 0..20), as the echo's screen shows it.
    static const char* divisionName (int index) noexcept;

    // The echo time for a "fx1Time" value of 0..1: free from 40 ms to 1.2 s, or synced the
    // nearest note length at the tempo (held within 20..400 bpm).
    static double delaySeconds (float time, bool sync, double tempo) noexcept
    {
        if (! sync)
            return 0.04 + 1.16 * time;
        const auto index = static_cast<size_t> (juce::jlimit (0, 20, static_cast<int> (std::lround (20.0f * time))));
        return divisionBeats[index] * 60.0 / juce::jlimit (20.0, 400.0, tempo);
    }

    // Sizes both lines for six seconds plus the interpolator's reach and clears everything.
    void prepare (double newSampleRate, int maxBlock);
    // Clears lines, filters and glides without touching the settings.
    void reset() noexcept;
    // Redesigns the repeats' high-pass and low-pass for a tone knob of 0..1 when it moved.
    void updateTone (float tone) noexcept;
    // The first target after a reset is taken at once; later ones are glided to.
    void setPingPongTarget (float target) noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    double sampleRate() const noexcept { return rate; }
    int lineLength() const noexcept { return length; }
    float pingPongTarget() const noexcept { return pingPongGoal.value; }
    // The ping-pong share playing now, gliding to its target.
    float pingPongAmount() const noexcept { return pingPongSmoother.current; }

    // Settings, written by the owner every span.
    bool enabled = false;
    bool modulation = false;
    bool lofi = false;
    bool sync = false;
    bool pingPong = true;
    bool stereo = false;
    float width = 1.0f;     // 0..1
    float delay = 12000.0f; // samples, within [2, line length - 4]
    float feedback = 0.0f;  // 0..0.99
    float mix = 0.0f;       // wet level 0..1
    double tempo = 120.0;   // bpm, 20..400

private:
    struct Channel
    {
        std::vector<float> line;
        Biquad highPass, lowPass, lofiLowPass;
        LogCoshClipper saturator;
        DcBlocker dcBlocker;
    };

    void clearState() noexcept;

    double rate = 48000.0;
    int length = 288000;
    int writePosition = 0;
    std::array<Channel, 2> channels;
    double phase = 0.0;
    float lastTone = -1.0f;
    FirstTargetSnaps pingPongGoal;

    OnePoleSmoother delaySmoother, wetSmoother, feedbackSmoother, fadeSmoother, pingPongSmoother, widthSmoother,
        modulationSmoother, lofiSmoother;
};
} // namespace grisal::dsp
