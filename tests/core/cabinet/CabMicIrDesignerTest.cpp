/*
 * Checks the impulse responses designed for a cabinet and its microphone settings: length, level,
 * polarity, tone, stereo layout and room reflections. Many tests design two responses that differ
 * in one respect and compare them, so the cabinet's own sound drops out. The third argument of
 * design says whether the output is stereo, the fourth whether reflections may join. The last two
 * tests go below whole responses, to the band grid and to the decibel terms of one microphone's
 * magnitude.
 */
#include "core/cabinet/CabMicIrDesigner.h"

#include "core/cabinet/CabinetFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using zorvamp::CabMicIrDesigner;
using Settings = zorvamp::CabMicResponse::Settings;
using cabinetFixtures::energy;

constexpr int irLength = CabMicIrDesigner::irLength;

const CabMicIrDesigner& designer()
{
    // Built at the first call and shared by the tests from then on; callers get it as const, so
    // they cannot adjust it for one test.
    static const auto instance = cabinetFixtures::makeDesigner();
    return *instance;
}

double rmsDb (const juce::AudioBuffer<float>& ir, int channel)
{
    // Mean square in decibels, hence 10 and not 20. A silent response would give minus infinity,
    // so the silent case is tested by its magnitude.
    return 10.0 * std::log10 (energy (ir.getReadPointer (channel), 0, irLength) / irLength);
}

// Share of the energy in the top octave (12 kHz and up), from a transform in the test.
double topOctaveShare (const float* x)
{
    juce::dsp::FFT fft (CabMicIrDesigner::fftOrder);
    // The vectors start as zeros, so whatever follows the first irLength samples is silent
    // padding.
    std::vector<juce::dsp::Complex<float>> in (CabMicIrDesigner::fftSize), out (CabMicIrDesigner::fftSize);
    for (int i = 0; i < irLength; ++i)
        in[static_cast<size_t> (i)] = x[i];
    fft.perform (in.data(), out.data(), false);

    double top = 0.0, all = 0.0;
    // Bin 0 is left out, so a constant offset counts neither as top nor as total.
    for (int k = 1; k < CabMicIrDesigner::numBins; ++k)
    {
        const double p = std::norm (out[static_cast<size_t> (k)]);
        all += p;
        if (k * 48000.0 / CabMicIrDesigner::fftSize >= 12000.0)
            top += p;
    }
    return top / all;
}

void expectSame (const float* a, const float* b, float sign = 1.0f)
{
    for (int i = 0; i < irLength; ++i)
        ASSERT_NEAR (a[i], sign * b[i], 1e-6f) << "sample " << i;
}

Settings withMic2 (Settings s)
{
    s.mic2Enabled = true;
    return s;
}

TEST (CabMicIrDesigner, ResponsesAreShortMinimumPhaseAndFadeOut)
{
    Settings far;
    // Mic 1 at 80 is beyond 50, so room reflections take part in this case.
    far.distance = { 80.0f, 30.0f };
    Settings paired = withMic2 ({});
    paired.stereo = true;
    const Settings cases[] { Settings {}, withMic2 ({}), far, paired };

    for (int cabinet = 0; cabinet < 3; ++cabinet)
        for (const auto& s : cases)
        {
            const auto ir = designer().design (cabinet, s, true, true);
            ASSERT_EQ (ir.getNumChannels(), 2);
            ASSERT_EQ (ir.getNumSamples(), 4096);
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto* x = ir.getReadPointer (ch);
                const double total = energy (x, 0, irLength);
                ASSERT_GT (total, 0.0);
                // The measured responses start after 200 silent samples; the design starts at once.
                EXPECT_GT (energy (x, 0, 200) / total, 0.8) << "cabinet " << cabinet;
                // The last sample must lie 60 dB below the root of the total energy, so the
                // response does not end in a step.
                EXPECT_LT (std::abs (x[irLength - 1]), 1e-3f * std::sqrt (static_cast<float> (total)));
            }
        }
}

TEST (CabMicIrDesigner, LevelScalesTheResponseByItsDecibels)
{
    const auto reference = designer().design (0, {}, true, true);
    for (const float level : { 6.0f, -12.0f, -30.0f })
    {
        Settings s;
        s.level[0] = level;
        EXPECT_NEAR (rmsDb (designer().design (0, s, true, true), 0) - rmsDb (reference, 0), level, 0.01) << level;
    }

    Settings silent;
    // -60 dB means off: the result is exactly zero, where plain scaling would leave a factor of
    // 0.001.
    silent.level[0] = -60.0f;
    EXPECT_EQ (designer().design (0, silent, true, true).getMagnitude (0, irLength), 0.0f);
}

TEST (CabMicIrDesigner, PhaseInvertFlipsThePolarity)
{
    Settings blend = withMic2 ({});
    Settings flipped;
    flipped.phase[0] = true;
    Settings blendFlipped = blend;
    // Both microphones flip; turning only one would change how they add up, not just the sign of
    // the sum.
    blendFlipped.phase = { true, true };

    const std::pair<Settings, Settings> cases[] { { Settings {}, flipped }, { blend, blendFlipped } };
    for (const auto& [plain, inverted] : cases)
    {
        const auto a = designer().design (1, plain, false, true);
        const auto b = designer().design (1, inverted, false, true);
        expectSame (a.getReadPointer (0), b.getReadPointer (0), -1.0f);
        expectSame (a.getReadPointer (1), b.getReadPointer (1), -1.0f);
    }
}

TEST (CabMicIrDesigner, OffAxisDarkensTheTopOctave)
{
    for (int type = 0; type < 6; ++type)
    {
        Settings on;
        on.type[0] = type;
        Settings off = on;
        off.offAxis[0] = true;
        const double onShare = topOctaveShare (designer().design (2, on, true, true).getReadPointer (0));
        const double offShare = topOctaveShare (designer().design (2, off, true, true).getReadPointer (0));
        EXPECT_LT (offShare, 0.6 * onShare) << "type " << type;
    }
}

TEST (CabMicIrDesigner, TwinMicrophonesOfOppositePolarityCancel)
{
    Settings s = withMic2 ({});
    // Settings not named here keep defaults that are equal for both microphones. One response is
    // then the exact negative of the other, and the mono sum is zero without any tolerance.
    s.type = { 3, 3 };
    s.position = { 0.3f, 0.3f };
    s.phase = { false, true };
    EXPECT_EQ (designer().design (0, s, false, true).getMagnitude (0, irLength), 0.0f);
}

TEST (CabMicIrDesigner, StereoPairsTheMicrophonesOnlyForAStereoOutput)
{
    Settings s = withMic2 ({});
    s.stereo = true;
    s.distance = { 10.0f, 60.0f };
    s.phase = { false, true };

    // Rebuilds mic 2 in slot 0, the one that plays while mic 2 is off, so the right channel of the
    // pair can be compared with a single microphone.
    Settings mic2Alone;
    mic2Alone.type[0] = s.type[1];
    mic2Alone.distance[0] = s.distance[1];
    mic2Alone.position[0] = s.position[1];
    mic2Alone.phase[0] = true;
    Settings mic1Alone = s;
    mic1Alone.mic2Enabled = false;

    const auto paired = designer().design (0, s, true, true);
    expectSame (paired.getReadPointer (0), designer().design (0, mic1Alone, true, true).getReadPointer (0));
    expectSame (paired.getReadPointer (1), designer().design (0, mic2Alone, true, true).getReadPointer (0));

    const auto mono = designer().design (0, s, false, true);
    expectSame (mono.getReadPointer (0), mono.getReadPointer (1));
    EXPECT_GT (std::abs (mono.getSample (0, 0) - paired.getSample (0, 0)), 1e-4f);
}

TEST (CabMicIrDesigner, RoomReflectionsJoinOnlyBeyondFiftyUnits)
{
    struct Case
    {
        // The amounts fit 0.02 * t * t * (3 - 2 * t) with t = (distance - 50) / 50. At 60, t is
        // 0.2, the curve gives 0.104 and the amount is 0.00208.
        float distance;
        float amount;
    };
    for (const auto& [distance, amount] : { Case { 0.0f, 0.0f }, Case { 50.0f, 0.0f }, Case { 60.0f, 0.00208f },
                                            Case { 75.0f, 0.01f }, Case { 100.0f, 0.02f } })
        EXPECT_NEAR (CabMicIrDesigner::roomAmountFor (distance), amount, 1e-7f) << distance;

    Settings near, far;
    near.distance[0] = 40.0f;
    far.distance[0] = 100.0f;
    expectSame (designer().design (0, near, true, true).getReadPointer (0),
                designer().design (0, near, true, false).getReadPointer (0));
    auto reflections = designer().design (0, far, true, true);
    // Subtracting the design without reflections leaves the reflections alone.
    reflections.addFrom (0, 0, designer().design (0, far, true, false), 0, 0, irLength, -1.0f);
    // The first reflection arrives 528 samples in.
    const auto* x = reflections.getReadPointer (0);
    EXPECT_GT (energy (x, 528, irLength), 0.0);
    EXPECT_LT (energy (x, 0, 520), 1e-6 * energy (x, 528, irLength));
}

TEST (CabMicIrDesigner, BandGridCoversTwentyHertzToTheTop)
{
    // Each band holds its own number, so bandValue returns the band position it reads, fractions
    // included.
    CabMicIrDesigner::BandTable ramp {};
    for (size_t b = 0; b < ramp.size(); ++b)
        ramp[b] = static_cast<float> (b);

    EXPECT_EQ (designer().bandValue (ramp, 0), 0.0f);
    EXPECT_EQ (designer().bandValue (ramp, 6), 0.0f); // 17.6 Hz
    // The top bin is 24 kHz, above the last band at about 19.7 kHz, so it takes the value of band
    // 239.
    EXPECT_EQ (designer().bandValue (ramp, 8192), 239.0f);
    // About 999 Hz: ln (999 / 20) is 3.911, and 239 * 3.911 / 6.8933 puts it near band 135.6.
    const double f = 341 * 48000.0 / 16384.0;
    EXPECT_NEAR (designer().bandValue (ramp, 341), 239.0 * std::log (f / 20.0) / 6.893333911895752, 1e-3);
}

// Flat shape rows, so each term of the magnitude shows as one number of decibels.
TEST (CabMicIrDesigner, MagnitudeFollowsDistancePositionAndOffAxis)
{
    cabinetFixtures::Data data;
    // Distance row g is g decibels throughout, so the result tells which rows were read: 60 gives
    // 4.4, which is 0.4 of the way from row 4 to row 5.
    for (size_t g = 0; g < data.distanceCurves.size(); ++g)
        data.distanceCurves[g].fill (static_cast<float> (g));
    data.curves[6].fill (2.0f);
    data.curves[7].fill (-3.0f);
    const CabMicIrDesigner flat (data.sources());
    Settings centre;
    centre.position[0] = 0.5f;
    const auto base = flat.micMagnitude (0, 0, centre);

    struct Case
    {
        // Position adds nothing at 0.5; row 6 counts in full at 1.0 and by half at 0.75, and row 7
        // serves the other side. The off-axis sum is scaled by 0.65, giving about 0.43 dB at bin 0
        // and -7.37 dB at the top bin.
        float distance, position;
        bool offAxis;
        int bin;
        double expectedDb;
    };
    const Case cases[] {
        { 5.0f, 0.5f, false, 100, 1.0 },
        { 2.5f, 0.5f, false, 100, 0.5 },
        { 60.0f, 0.5f, false, 100, 4.4 },
        { 100.0f, 0.5f, false, 4000, 6.0 },
        { 0.0f, 1.0f, false, 100, 2.0 - 0.7749 },
        { 0.0f, 0.0f, false, 100, -3.0 + 0.388 },
        { 0.0f, 0.75f, false, 100, 0.5 * (2.0 - 0.7749) },
        { 0.0f, 0.5f, true, 0, 0.65 * 0.6555 },
        { 0.0f, 0.5f, true, 8192, 0.65 * (0.6555 - 12.0) },
    };
    for (const auto& c : cases)
    {
        Settings s = centre;
        s.distance[0] = c.distance;
        s.position[0] = c.position;
        s.offAxis[0] = c.offAxis;
        const auto mag = flat.micMagnitude (0, 0, s);
        const auto k = static_cast<size_t> (c.bin);
        EXPECT_NEAR (20.0 * std::log10 (mag[k] / base[k]), c.expectedDb, 1e-3)
            << "distance " << c.distance << " position " << c.position << " off axis " << c.offAxis;
    }
}
} // namespace
