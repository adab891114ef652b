#include "FxTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using grisal::dsp::FxEcho;

TEST (Echo, DivisionTableAndTimes)
{
    struct Division
    {
        int index;
        double beats;
        const char* name;
    };
    const Division divisions[] {
        { 0, 1.0 / 24.0, "1/64T" }, { 3, 3.0 / 32.0, "1/64D" }, { 7, 0.25, "1/16" }, { 10, 0.5, "1/8" },
        { 13, 1.0, "1/4" },         { 17, 8.0 / 3.0, "1/1T" },  { 19, 4.0, "1/1" },  { 20, 6.0, "1/1D" },
    };
    for (const auto& d : divisions)
    {
        EXPECT_DOUBLE_EQ (FxEcho::divisionBeats[static_cast<size_t> (d.index)], d.beats) << d.name;
        EXPECT_STREQ (FxEcho::divisionName (d.index), d.name);
    }

    struct Time
    {
        float knob;
        bool sync;
        double tempo, seconds;
    };
    const Time times[] {
        { 0.0f, false, 120.0, 0.04 },     { 1.0f, false, 120.0, 1.2 },
        { 0.5f, false, 120.0, 0.62 },     { 0.65f, true, 120.0, 0.5 }, // index 13, a quarter note
        { 0.025f, true, 120.0, 0.03125 },                              // rounds to index 1, a 64th
        { 1.0f, true, 20.0, 18.0 },                                    // the longest division at the slowest tempo
        { 1.0f, true, 10.0, 18.0 },       { 0.0f, true, 1000.0, 0.00625 },
    };
    for (const auto& t : times)
        EXPECT_NEAR (FxEcho::delaySeconds (t.knob, t.sync, t.tempo), t.seconds, 1e-12) << t.knob << " at " << t.tempo;
}

// An echo ready to play: glides settled on the settings, fully wet.
struct PlayingEcho
{
    PlayingEcho (double rate, float delaySamples, float feedback, int numChannels) : channels (numChannels)
    {
        echo.prepare (rate, 512);
        echo.delay = delaySamples;
        echo.feedback = feedback;
        echo.mix = 1.0f;
        echo.enabled = true;
        echo.updateTone (1.0f);
        echo.reset();
        settle();
    }

    void settle()
    {
        juce::AudioBuffer<float> silence (channels, static_cast<int> (0.5 * echo.sampleRate()));
        silence.clear();
        echo.process (silence);
    }

    FxEcho echo;
    int channels;
};

// Where the first repeat of a click comes back, up to the longest delay the line holds.
TEST (Echo, ClickReturnsAfterItsDelay)
{
    constexpr double rate = 48000.0;
    for (const bool longest : { false, true })
    {
        PlayingEcho player (rate, 12000.0f, 0.0f, 1);
        auto& echo = player.echo;
        const float delay = longest ? static_cast<float> (echo.lineLength() - 4) : 12000.0f;
        echo.delay = delay;
        // The modulation wobbles the time by up to 0.00165 s; at the longest delay it must still
        // read inside the line.
        echo.modulation = longest;
        echo.reset();

        juce::AudioBuffer<float> buffer (1, static_cast<int> (delay) + 2000);
        buffer.clear();
        buffer.setSample (0, 0, 0.5f);
        fxtest::playInSpans (echo, buffer, 512);

        int loudest = 1;
        for (int i = 1; i < buffer.getNumSamples(); ++i)
        {
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
            if (std::abs (buffer.getSample (0, i)) > std::abs (buffer.getSample (0, loudest)))
                loudest = i;
        }
        const double reach = longest ? 0.00165 * rate : 0.0;
        EXPECT_GE (loudest, delay - reach - 1.0) << "longest " << longest;
        EXPECT_LE (loudest, delay + 20.0) << "longest " << longest;
        EXPECT_GT (std::abs (buffer.getSample (0, loudest)), 0.05f);
    }
}

// With ping-pong fully on, a note on the left comes back on the left after one delay, crosses
// to the right unscaled after two and returns to the left scaled by the feedback after three.
// (The first repeat stays on the left: the left line records the note, and the cross-feed only
// starts from its output.) A short 1 kHz burst keeps the tone filters and the saturator's
// anti-aliasing, a gentle low-pass, out of the sums.
TEST (Echo, PingPongAlternatesSides)
{
    constexpr double rate = 48000.0;
    constexpr int delay = 4800;
    constexpr float feedback = 0.5f;
    PlayingEcho player (rate, static_cast<float> (delay), feedback, 2);
    auto& echo = player.echo;
    echo.stereo = true;
    echo.width = 1.0f;
    echo.setPingPongTarget (1.0f);
    player.settle();

    juce::AudioBuffer<float> buffer (2, 4 * delay);
    buffer.clear();
    for (int i = 0; i < 480; ++i)
        buffer.setSample (0, i,
                          0.1f
                              * static_cast<float> (std::sin (6.283185307179586 * 1000.0 * i / rate)
                                                    * (0.5 - 0.5 * std::cos (6.283185307179586 * i / 480.0))));
    fxtest::playInSpans (echo, buffer, 256);

    const auto around = [&] (int channel, int repeat)
    { return fxtest::energy (buffer, channel, repeat * delay - 100, repeat * delay + 1400); };
    const double first = around (0, 1), second = around (1, 2), third = around (0, 3);
    ASSERT_GT (first, 1e-5);
    EXPECT_LT (around (1, 1), 1e-9 * first);
    EXPECT_LT (around (0, 2), 1e-9 * first);
    EXPECT_LT (around (1, 3), 1e-9 * first);
    // The right side replays the filtered left repeat as it is.
    EXPECT_NEAR (second / first, 1.0, 0.02);
    // The way back is scaled by the feedback and filtered once more.
    EXPECT_NEAR (third / second, feedback * feedback, 0.01);
}

TEST (Echo, MonoBufferIgnoresPingPongAndWidth)
{
    juce::AudioBuffer<float> plain (1, 20000), stereoSettings (1, 20000);
    for (auto* buffer : { &plain, &stereoSettings })
    {
        PlayingEcho player (48000.0, 3000.0f, 0.6f, 1);
        auto& echo = player.echo;
        if (buffer == &stereoSettings)
        {
            echo.stereo = true;
            echo.width = 0.3f;
            echo.setPingPongTarget (1.0f);
        }
        fxtest::fillSine (*buffer, 220.0, 48000.0, 0.3f);
        buffer->applyGainRamp (0, 0, 4000, 1.0f, 0.0f);
        buffer->clear (4000, 16000);
        fxtest::playInSpans (echo, *buffer, 128);
    }
    EXPECT_EQ (std::memcmp (plain.getReadPointer (0), stereoSettings.getReadPointer (0), 20000 * sizeof (float)), 0);
}
} // namespace
