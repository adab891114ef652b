// The VOR octave: its voices wait out the start span after switch-on, then play an octave below
// and above the note within a few cents, and the tone tilts the sum about its middle.
#include "dsp/pedals/PedalPog.h"
#include "pitch/PitchSignals.h"

#include "PedalPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using grisal::dsp::PedalPog;
using namespace pitchtest;

constexpr double rate = 48000.0;
constexpr int block = 128;

struct Octave
{
    Octave (float sub, float up, float dry, float tone = 0.5f)
    {
        pedal.subGain = sub;
        pedal.upGain = up;
        pedal.dryGain = dry;
        pedal.tone = tone;
        pedal.prepare (rate, block);
        pedal.playing = true;
    }

    std::vector<float> play (const std::vector<float>& input) { return pedaltest::playThrough (pedal, input, block); }

    PedalPog pedal;
};

size_t at (double seconds)
{
    return static_cast<size_t> (seconds * rate);
}

// Where the output of `with` voices first differs from the same pedal without them, and how
// strongly the voices play in the 20 ms after that.
struct Onset
{
    size_t first;
    double level;
};

Onset voicesOnset (const std::vector<float>& with, const std::vector<float>& without, size_t from)
{
    size_t first = from;
    while (first < with.size() && with[first] == without[first])
        ++first;
    double sum = 0.0;
    for (size_t i = first; i < std::min (with.size(), first + at (0.02)); ++i)
        sum += (with[i] - without[i]) * (with[i] - without[i]);
    return { first - from, std::sqrt (sum / static_cast<double> (at (0.02))) };
}

TEST (VorOctave, VoicesWaitOutTheStartSpanAfterSwitchOn)
{
    dunmor::pitch::Voice voice;
    voice.prepare (rate, block, 1);
    const auto span = static_cast<size_t> (2880 + voice.getTransportLatencySamples());

    Octave voices (0.5f, 0.5f, 1.0f), dryOnly (0.0f, 0.0f, 1.0f);
    EXPECT_EQ (static_cast<size_t> (voices.pedal.startSilence()), span);

    std::vector<float> input (at (0.3), 0.0f);
    addPluck (input, 196.0, rate, 0);
    auto onset = voicesOnset (voices.play (input), dryOnly.play (input), 0);
    EXPECT_EQ (onset.first, span);
    EXPECT_GT (onset.level, 0.01);

    // Off until the pedal has faded out, then on again: the same wait. Two pedals with the same
    // past, one of them without voices from the switch on.
    Octave first (0.5f, 0.5f, 1.0f), second (0.5f, 0.5f, 1.0f);
    for (auto* octave : { &first, &second })
    {
        octave->play (input);
        octave->pedal.playing = false;
        octave->play (input);
        octave->pedal.playing = true;
    }
    second.pedal.subGain = second.pedal.upGain = 0.0f;
    std::vector<float> again (at (0.3), 0.0f);
    addPluck (again, 146.83, rate, 0);
    onset = voicesOnset (first.play (again), second.play (again), 0);
    EXPECT_EQ (onset.first, span);
    EXPECT_GT (onset.level, 0.01);
}

TEST (VorOctave, VoicesFollowThePlayedNoteWithinFiveCents)
{
    for (const char* signal : { "sine", "plucked string" })
        for (const double hz : { 82.41, 110.0, 196.0, 329.63 })
            for (const int octave : { -1, 1 })
            {
                SCOPED_TRACE (testing::Message() << signal << " at " << hz << " Hz, octave " << octave);
                const int frames = static_cast<int> (at (0.8));
                const auto input = std::string (signal) == "sine" ? pitchtest::sine (hz, rate, frames, 0.3)
                                                                  : pluckedString (hz, rate, frames);
                Octave pedal (octave < 0 ? 1.0f : 0.0f, octave > 0 ? 1.0f : 0.0f, 0.0f);
                const auto output = pedal.play (input);

                const double target = hz * std::pow (2.0, octave);
                EXPECT_NEAR (cents (peakFrequency (output, at (0.25), at (0.5), rate, target), target), 0.0, 5.0);
            }
}

TEST (VorOctave, ToneTiltsAboutTheMiddle)
{
    // Gain of the dry path at a frequency relative to the flat middle setting.
    const auto gainDb = [] (float tone, double hz)
    {
        Octave pedal (0.0f, 0.0f, 1.0f, tone);
        const auto output = pedal.play (pitchtest::sine (hz, rate, static_cast<int> (at (0.5)), 0.05));
        double sum = 0.0;
        for (size_t i = at (0.3); i < output.size(); ++i)
            sum += static_cast<double> (output[i]) * output[i];
        return 10.0 * std::log10 (sum);
    };
    struct Case
    {
        float tone;
        double lowDb, highDb;
    };
    const Case cases[] { { 0.0f, 7.5, -7.5 }, { 1.0f, -7.5, 7.5 }, { 0.75f, -3.75, 3.75 } };
    const double flatLow = gainDb (0.5f, 40.0), flatHigh = gainDb (0.5f, 12000.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tone);
        EXPECT_NEAR (gainDb (c.tone, 40.0) - flatLow, c.lowDb, 0.3);
        EXPECT_NEAR (gainDb (c.tone, 12000.0) - flatHigh, c.highDb, 0.3);
    }
    // The middle is flat: the same as the input, but for the frame's low cut far below.
    EXPECT_NEAR (flatHigh, gainDb (0.5f, 1000.0), 0.05);
}
} // namespace
