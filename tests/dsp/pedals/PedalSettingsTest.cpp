// What each pedal derives from its knobs: gains, filter cut-offs and shapes, level and mix
// targets, with the expected values worked out here from the circuits' formulas.
#include "dsp/pedals/PedalChaos.h"
#include "dsp/pedals/PedalHyper.h"
#include "dsp/pedals/PedalOdx.h"
#include "dsp/pedals/PedalScream.h"
#include "dsp/pedals/PedalSnarl.h"
#include "dsp/pedals/PedalSwole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using grisal::dsp::BiquadCoefficients;

// The base rate before oversampling. The sections under test run at 4 or 8 times this, so a
// response must be read against factor * rate or its corner lands in the wrong place.
constexpr double rate = 48000.0;
constexpr double pi = 3.14159265358979323846;

// Takes an amplitude gain, so a factor of 2 is about 6.02 dB. A gain of 0 gives minus infinity,
// which fails the finiteness checks further down.
double db (double gain)
{
    return 20.0 * std::log10 (gain);
}

// The inverse of db: -12 dB gives about 0.251 and 0 dB gives exactly 1.
double gainOf (double dB)
{
    return std::pow (10.0, dB / 20.0);
}

// Response in dB of a section running at the pedal's oversampled rate. Float coefficients of
// sections far below that rate are good to a few hundredths of a decibel.
double responseDb (const BiquadCoefficients& c, double frequency, int factor)
{
    return db (c.magnitudeAt (frequency, factor * rate));
}

// Well above every shelf's corner, below the oversampled Nyquist frequency.
double highEnd (int factor)
{
    // With a factor of 4 this is 86.4 kHz under a Nyquist frequency of 96 kHz; with 8 it is 172.8
    // kHz under 192 kHz. A high shelf has practically reached its full gain there.
    return 0.45 * factor * rate;
}

// The corner 1 / (2 pi R C) of the drive resistance with 51 pF, held to 2..20 kHz. 51 kOhm would
// give about 61 kHz and is cut to 20 kHz; 551 kOhm gives about 5663 Hz and passes unchanged.
double driveLowPass (double resistance)
{
    return std::clamp (1.0 / (2.0 * pi * resistance * 51e-12), 2000.0, 20000.0);
}

// Checks the drive gain, its low-pass, the level and the mix at both ends of the drive and in the
// middle, then with knobs out of range, which must act as the nearest end.
TEST (PedalSettings, Scream)
{
    struct Case
    {
        float drive, tone, level, mix;
        bool focus;
        // The resistance follows 51 kOhm + drive x 500 kOhm, so drive 0.5 gives 301 kOhm. The
        // compensation is a constant of the voicing: one value with focus off, another with it on.
        double resistance, levelCompensation;
    };
    const Case cases[] {
        { 0.0f, 0.0f, 0.75f, 0.66f, false, 51000.0, 0.31062 },
        { 1.0f, 0.5f, 0.75f, 1.0f, false, 551000.0, 0.31062 },
        { 0.5f, 1.0f, 1.0f, 0.2f, true, 301000.0, 0.29188 },
        { -1.0f, 2.0f, -3.0f, 7.0f, false, 51000.0, 0.31062 }, // limited to 0..1
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.drive << " " << c.level << " " << c.focus);
        grisal::dsp::PedalScream pedal;
        pedal.prepare (rate, 128);
        pedal.setParams (c.drive, c.tone, c.level, c.mix, c.focus);
        const double gain = 1.0 + c.resistance / 4700.0;
        EXPECT_NEAR (pedal.gain(), gain, 1e-3);
        EXPECT_NEAR (pedal.driveLowPassHz(), driveLowPass (c.resistance), 0.5);
        // The level knob spans 16 dB from -12 dB, so 0.75 is unity. The clamp here mirrors the
        // pedal's own, which is what lets the row with level -3 expect -12 dB.
        const double levelDb = 16.0 * std::clamp (c.level, 0.0f, 1.0f) - 12.0;
        // More drive lowers the target through the divisor: at gain 11.85 it is 1.071, so a level
        // of 0.75 gives 0.31062 / 1.071 = 0.290.
        EXPECT_NEAR (pedal.levelTarget, gainOf (levelDb) / (1.0 + 0.006 * gain) * c.levelCompensation, 1e-5);
        EXPECT_EQ (pedal.mixTarget, std::clamp (c.mix, 0.0f, 1.0f));
        // With focus off the peak has to be flat, not merely small, so the same section can stay
        // in the path in both positions.
        EXPECT_NEAR (responseDb (pedal.focusPeak(), 1150.0, 4), c.focus ? 3.5 : 0.0, 1e-3);
    }

    // The examples: about 11.85 and 0.290 at drive 0, 118.2 and 5663 Hz at drive 1.
    grisal::dsp::PedalScream pedal;
    pedal.prepare (rate, 128);
    pedal.setParams (0.0f, 0.0f, 0.75f, 0.66f, false);
    EXPECT_NEAR (pedal.gain(), 11.85f, 0.01f);
    EXPECT_NEAR (pedal.levelTarget, 0.290f, 0.001f);
    // Only the drive differs from the call before, so a setter that missed a change in a single
    // knob would still report the gain of 11.85 here.
    pedal.setParams (1.0f, 0.0f, 0.75f, 0.66f, false);
    EXPECT_NEAR (pedal.gain(), 118.2f, 0.05f);
    EXPECT_NEAR (pedal.driveLowPassHz(), 5663.0f, 1.0f);
}

// Overwrites a derived value by hand and watches whether the next setter call restores it, which
// tells a skipped computation from a repeated one.
TEST (PedalSettings, SettersRecomputeOnlyOnAChangeOrAfterAReset)
{
    grisal::dsp::PedalScream pedal;
    pedal.prepare (rate, 128);
    pedal.setParams (0.5f, 0.5f, 0.75f, 0.66f, false);
    const float level = pedal.levelTarget;

    // Unchanged values leave what they derived alone, even a target written over since.
    pedal.levelTarget = 0.0f;
    pedal.setParams (0.5f, 0.5f, 0.75f, 0.66f, false);
    // 0 is a usable marker because the level formula never yields it: even the bottom of the knob
    // is -12 dB times a positive compensation.
    EXPECT_EQ (pedal.levelTarget, 0.0f);

    pedal.reset();
    pedal.setParams (0.5f, 0.5f, 0.75f, 0.66f, false);
    // Exact equality holds because the same knob values go through the same arithmetic again. It
    // also shows that reset makes the pedal forget which values it last derived from.
    EXPECT_EQ (pedal.levelTarget, level);
}

TEST (PedalSettings, Snarl)
{
    struct Case
    {
        float dist, tone, level;
        bool orange;
        double gain, scaledTone, levelTarget;
    };
    // Both voicings map the level knob to 16 dB from -14 dB, but only the normal one divides by a
    // term that grows with the gain. The orange rows below therefore use a plain gain times
    // 0.1466.
    const auto normalLevel = [] (double level, double gain)
    { return gainOf (16.0 * level - 14.0) / (1.0 + 0.0187 * gain) * 0.37767; };
    const double normalGain0 = 1.0 + 10000.0 / 4700.0, normalGain1 = 1.0 + 510000.0 / 4700.0;
    // The expected tone is 0.075 + 0.85 x knob, which keeps it off both ends. The orange gain is
    // 200 x dist^1.6 + 25, so dist 0.5 gives about 91.
    const Case cases[] {
        { 0.0f, 0.5f, 0.75f, false, normalGain0, 0.5, normalLevel (0.75, normalGain0) },
        { 1.0f, 0.0f, 1.0f, false, normalGain1, 0.075, normalLevel (1.0, normalGain1) },
        { 0.0f, 0.5f, 0.75f, true, 25.0, 0.5, gainOf (-2.0) * 0.1466 },
        { 1.0f, 1.0f, 0.0f, true, 225.0, 0.925, gainOf (-14.0) * 0.1466 },
        { 0.5f, 0.0f, 0.5f, true, std::pow (0.5, 1.6) * 200.0 + 25.0, 0.075, gainOf (-6.0) * 0.1466 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.dist << " " << c.tone << " " << c.orange);
        grisal::dsp::PedalSnarl pedal;
        pedal.prepare (rate, 128);
        pedal.setParams (c.dist, c.tone, c.level, 0.66f, c.orange);
        EXPECT_NEAR (pedal.gain(), c.gain, 1e-3 * c.gain);
        EXPECT_NEAR (pedal.scaledTone(), c.scaledTone, 1e-6);
        EXPECT_NEAR (pedal.levelTarget, c.levelTarget, 1e-5);
        if (c.orange)
        {
            // The fixed 700 Hz cut and the tilt around 1200 Hz: low shelf 7 - 14 t', high 26 t' - 13.
            EXPECT_NEAR (responseDb (pedal.midCut(), 700.0, 8), -7.5, 1e-3);
            // Read at 5 Hz, far below the corner, where the low shelf has its full gain. A scaled
            // tone of 0.075 gives +5.95 dB here and -11.05 dB in the high shelf; 0.5 leaves both
            // flat.
            EXPECT_NEAR (responseDb (pedal.lowShelf(), 5.0, 8), 7.0 - 14.0 * c.scaledTone, 0.01);
            EXPECT_NEAR (responseDb (pedal.highShelf(), highEnd (8), 8), 26.0 * c.scaledTone - 13.0, 0.05);
            EXPECT_NEAR (responseDb (pedal.outputLowPass(), 6500.0, 8), -3.01, 0.01);
        }
        else
        {
            // The normal rows use dist 0 and 1 alone, so two resistances are enough. A normal row
            // with another dist would need its own value here.
            EXPECT_NEAR (pedal.driveLowPassHz(), driveLowPass (c.dist == 0.0f ? 10000.0 : 510000.0), 0.5);
            EXPECT_NEAR (responseDb (pedal.outputLowPass(), 8000.0, 8), -3.01, 0.01);
        }
    }
}

TEST (PedalSettings, Hyper)
{
    struct Case
    {
        float fuzz, tone, burn;
        bool square;
        double gain, bias, lowPassHz, lowShelfDb, highShelfDb, level;
    };
    // The normal gain is 396 x fuzz^2.2 + 4 and the square one 220 x fuzz^1.9 + 8. The bias falls
    // from 0.16 to 0.085 at fuzz 0.425 and has reached 0.01 by 0.9. Tone moves the normal low-pass
    // 3.86 octaves either way from 2366 Hz, to about 163 Hz at 0; in the square voicing that
    // filter stays at 8500 Hz and the tone tilts the shelves instead.
    const Case cases[] {
        { 0.0f, 0.5f, 0.0f, false, 4.0, 0.16, 2366.0, 0.0, 0.0, 0.15333712 },
        { 0.0f, 0.5f, 1.0f, true, 8.0, 0.16, 8500.0, 0.0, -4.0, 0.16484371 },
        { 1.0f, 0.0f, 0.5f, false, 400.0, 0.01, 2366.0 * std::pow (2.0, -3.86), 0.0, 0.0, 0.15333712 },
        { 1.0f, 1.0f, 0.0f, true, 228.0, 0.01, 8500.0, -3.0, 8.0, 0.16484371 },
        { 0.9f, 1.0f, 0.0f, false, 396.0 * std::pow (0.9, 2.2) + 4.0, 0.01, 2366.0 * std::pow (2.0, 3.86), 0.0, 0.0,
          0.15333712 },
        { 0.425f, 0.0f, 0.0f, true, 220.0 * std::pow (0.425, 1.9) + 8.0, 0.16 - 0.15 * 0.5, 8500.0, 3.0, -16.0,
          0.16484371 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.fuzz << " " << c.tone << " " << c.square);
        grisal::dsp::PedalHyper pedal;
        pedal.prepare (rate, 128);
        // The mix of -0.5 is out of range on purpose: the target checked at the end of the loop
        // must be exactly 0.
        pedal.setParams (c.fuzz, c.tone, c.burn, -0.5f, c.square);
        EXPECT_NEAR (pedal.gain(), c.gain, 1e-3 * c.gain);
        EXPECT_NEAR (pedal.squareBias(), c.bias, 1e-6);
        EXPECT_NEAR (pedal.burnAmount(), 0.75 * c.burn, 1e-6);
        EXPECT_NEAR (pedal.outputLowPassHz(), c.lowPassHz, 1e-3 * c.lowPassHz);
        EXPECT_NEAR (responseDb (pedal.lowShelf(), 5.0, 8), c.lowShelfDb, 0.05);
        EXPECT_NEAR (responseDb (pedal.highShelf(), highEnd (8), 8), c.highShelfDb, 0.05);
        // The 10 dB bass cut ahead of the circuit belongs to the normal voicing; the square one
        // must leave 5 Hz untouched.
        EXPECT_NEAR (responseDb (pedal.inputShelf(), 5.0, 8), c.square ? 0.0 : -10.0, 0.05);
        EXPECT_NEAR (pedal.levelTarget, c.level, 1e-7);
        EXPECT_EQ (pedal.mixTarget, 0.0f);
    }
}

TEST (PedalSettings, Chaos)
{
    struct Response
    {
        // The index passed to pedal.filter(). One index serves both voicings with different
        // settings: filter 4 is read at 86.8 Hz in the normal voicing and at 105 Hz in crush.
        int filter;
        double frequency, dB, tolerance;
    };
    struct Case
    {
        float dist, low, high, level;
        bool crush;
        // level_ is the expected target, level the knob. In crush it is 16 x level - 13.7 dB times
        // 0.33648, so 0.75 gives -1.7 dB and 0.27667.
        double gain, level_;
        std::vector<Response> responses;
    };
    // A row lists just the sections whose response it pins down, so a filter absent from a row is
    // not checked there. The readings of -3.01 dB sit on a cut-off frequency, where the power is
    // halved.
    const Case cases[] {
        { 0.0f,
          0.5f,
          0.5f,
          0.75f,
          false,
          6.0,
          0.11159,
          { { 4, 86.8, 0.0, 1e-3 },
            { 5, 958.5, 0.0, 1e-3 },
            { 6, 1278.6, 0.0, 1e-3 },
            { 2, 1000.0, 6.0, 1e-3 },
            { 10, 11000.0, -3.01, 0.01 },
            { 1, 40.0, -3.01, 0.01 } } },
        { 1.0f,
          0.0f,
          1.0f,
          1.0f,
          false,
          186.0,
          0.17687,
          { { 4, 86.8, -15.0, 0.01 }, { 5, 958.5, 15.0, 1e-3 }, { 6, 1278.6, 15.0, 1e-3 } } },
        { 0.5f,
          0.5f,
          0.5f,
          0.75f,
          true,
          83.87,
          0.27667,
          { { 4, 105.0, 0.0, 1e-3 },
            { 5, 300.0, 3.0, 1e-3 },
            { 6, 1600.0, 3.0, 1e-3 },
            { 9, highEnd (4), 0.0, 0.01 },
            { 8, 4898.0, 4.43, 0.005 },
            { 7, 105.0, 6.5, 1e-3 },
            { 2, 1000.0, 20.0, 1e-3 },
            { 10, 9000.0, -3.01, 0.01 } } },
        { 1.0f,
          1.0f,
          1.0f,
          1.0f,
          true,
          250.0,
          0.43849,
          { { 8, 4898.0, 1.5, 1e-3 },
            { 6, 1600.0, 9.0, 1e-3 },
            { 9, highEnd (4), 6.6, 0.05 },
            { 10, 10500.0, -3.01, 0.01 },
            { 4, 105.0, 16.0, 0.01 } } },
        { 0.0f,
          0.0f,
          0.3f,
          0.0f,
          true,
          10.0,
          gainOf (-13.7) * 0.33648,
          { { 8, 4898.0, 4.5, 1e-3 }, { 4, 105.0, -16.0, 0.01 }, { 1, 106.0, -3.01, 0.01 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.dist << " " << c.low << " " << c.high << " " << c.crush);
        grisal::dsp::PedalChaos pedal;
        pedal.prepare (rate, 128);
        pedal.setParams (c.dist, c.low, c.high, c.level, 0.66f, c.crush);
        EXPECT_NEAR (pedal.gain(), c.gain, 0.01);
        EXPECT_NEAR (pedal.levelTarget, c.level_, 1e-5);
        for (const auto& r : c.responses)
            EXPECT_NEAR (responseDb (pedal.filter (r.filter), r.frequency, 4), r.dB, r.tolerance)
                << "filter " << r.filter;
    }
}

// Between the normal voicing's clippers: nothing for nothing, odd, a slope of
// (1.18 (1 - 0.055 / sqrt (0.055^2 + 0.03025^2)) / 2 + 0.12) 1.9 = 0.367 at the centre and
// (1.18 + 0.12) 1.9 = 2.47 well beyond the 0.055 corner.
TEST (PedalSettings, ChaosDeadZone)
{
    using grisal::dsp::PedalChaos;
    EXPECT_EQ (PedalChaos::deadZone (0.0f), 0.0f);
    EXPECT_EQ (PedalChaos::deadZone (-0.0f), 0.0f);
    // Compared exactly: a curve that differed between the signs by even one rounding step would
    // fail.
    for (const float y : { 0.01f, 0.3f, 1.5f })
        EXPECT_EQ (PedalChaos::deadZone (-y), -PedalChaos::deadZone (y)) << y;
    // A forward difference. The step is small against the 0.055 corner, yet large enough that
    // float rounding, about 2e-7 in the output, shifts the slope by well under the 0.005
    // tolerance.
    const auto slope = [] (float y) { return (PedalChaos::deadZone (y + 0.001f) - PedalChaos::deadZone (y)) / 0.001f; };
    const double centre = (1.18 * (1.0 - 0.055 / std::sqrt (0.055 * 0.055 + 0.0009150625)) / 2.0 + 0.12) * 1.9;
    EXPECT_NEAR (slope (0.0f), centre, 0.005);
    EXPECT_NEAR (slope (1.0f), 2.47, 0.005);
}

TEST (PedalSettings, Odx)
{
    struct Case
    {
        float drive, tone, level, bass;
        bool push;
        double resistance, trebleDb, bassDb, pushDb, levelCompensation;
    };
    // The drive resistance is drive^1.7 x 1 MOhm + 10 kOhm, so 0.5 gives about 318 kOhm and a gain
    // near 68.6. Treble spans 8 dB and bass 24 dB either way, flat at the middle of the knob.
    const Case cases[] {
        { 0.0f, 0.5f, 0.75f, 0.5f, false, 10000.0, 0.0, 0.0, 0.0, 0.17358 },
        { 1.0f, 1.0f, 1.0f, 1.0f, true, 1010000.0, 8.0, 24.0, 6.0, 0.2039563 },
        { 0.5f, 0.0f, 0.25f, 0.0f, false, std::pow (0.5, 1.7) * 1e6 + 1e4, -8.0, -24.0, 0.0, 0.17358 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.drive << " " << c.push);
        grisal::dsp::PedalOdx pedal;
        pedal.prepare (rate, 128);
        pedal.setParams (c.drive, c.tone, c.level, c.bass, c.push);
        const double gain = 1.0 + c.resistance / 4700.0;
        EXPECT_NEAR (pedal.gain(), gain, 1e-3 * gain);
        EXPECT_NEAR (pedal.driveLowPassHz(), driveLowPass (c.resistance), 0.5);
        EXPECT_NEAR (responseDb (pedal.treble(), highEnd (4), 4), c.trebleDb, 0.05);
        EXPECT_NEAR (responseDb (pedal.bass(), 100.0, 4), c.bassDb, 0.01);
        EXPECT_NEAR (responseDb (pedal.pushShelf(), 5.0, 4), c.pushDb, 0.01);
        // Expected at 3 dB with Push off as well: the peak's design does not depend on the switch,
        // whereas the shelf above does.
        EXPECT_NEAR (responseDb (pedal.pushPeak(), 850.0, 4), 3.0, 1e-3);
        EXPECT_NEAR (pedal.levelTarget, gainOf (16.0 * c.level - 12.0) / (1.0 + 0.0093 * gain) * c.levelCompensation,
                     1e-6);
        EXPECT_EQ (pedal.mixTarget, 1.0f);
    }

    // Drive 0: gain about 3.13; the Push bump glides in over 5 ms at the oversampled rate.
    grisal::dsp::PedalOdx pedal;
    pedal.prepare (rate, 128);
    pedal.setParams (0.0f, 0.5f, 0.75f, 0.5f, false);
    EXPECT_NEAR (pedal.gain(), 3.13f, 0.005f);
    // 5 ms x 48000 x 4 = 960, so the ramp counts oversampled samples rather than samples of the
    // host.
    EXPECT_EQ (pedal.pushRampLength(), 960);
}

TEST (PedalSettings, Swole)
{
    struct Case
    {
        bool crunch, scoop;
        float loudness, sustain;
        double level, sustainGain;
    };
    // The four rows cover each pairing of the two switches, since each pairing has its own level
    // constant. Loudness is 16 x knob - 12 dB and sustain 44 x knob - 44 dB; the sustain of 2 acts
    // as 1.
    const Case cases[] {
        { true, true, 0.75f, 0.5f, 0.2278, gainOf (-22.0) },
        { false, false, 0.75f, 1.0f, 0.13735, 1.0 },
        { false, true, 1.0f, 0.0f, 0.31953 * gainOf (4.0), gainOf (-44.0) },
        { true, false, 0.0f, 2.0f, 0.11224 * gainOf (-12.0), 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.crunch << " " << c.scoop << " " << c.loudness);
        grisal::dsp::PedalSwole pedal;
        pedal.prepare (rate, 128);
        pedal.setParams (c.loudness, 0.5f, c.sustain, 0.66f, c.crunch, c.scoop);
        EXPECT_NEAR (pedal.levelTarget, c.level, 1e-6);
        EXPECT_NEAR (pedal.sustainGain(), c.sustainGain, 1e-6);
        EXPECT_NEAR (pedal.mixTarget, 0.66f, 1e-7);
    }
}

// The passive stack: the filter knob moves from the low-pass to the high-pass branch, Scoop takes
// the mids out, and the ends of the pot never reach 0 ohms.
TEST (PedalSettings, SwoleToneStack)
{
    grisal::dsp::PedalSwole pedal;
    pedal.prepare (rate, 128);
    const double over = 8.0 * rate;
    // Evaluates whichever stack was designed last, so a designToneStack call has to come before
    // each reading it is meant for.
    const auto response = [&] (double frequency)
    {
        const auto& s = pedal.toneStack();
        // This is the delay of one sample, z^-1, hence the negative angle; the coefficients are
        // those of a section whose a0 is 1.
        const auto z = std::polar (1.0, -2.0 * pi * frequency / over);
        return db (std::abs ((s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 + s.a1 * z + s.a2 * z * z)));
    };
    // Treble minus bass in dB: negative when the low-pass branch dominates, positive for the
    // high-pass. It redesigns the shared pedal on each call but returns a plain number, so two
    // calls can be compared in either order.
    const auto tilt = [&] (float filter, bool scoop)
    {
        pedal.designToneStack (filter, scoop);
        return response (5000.0) - response (100.0);
    };

    EXPECT_LT (tilt (0.0f, false), -6.0);
    EXPECT_GT (tilt (1.0f, false), 6.0);
    EXPECT_LT (tilt (0.3f, false), tilt (0.7f, false));

    const auto scoop = [&] (bool removed)
    {
        pedal.designToneStack (0.5f, removed);
        // Measures the mids against the average of bass and treble in dB, which cancels any
        // overall change in level that the switch brings.
        return response (800.0) - 0.5 * (response (100.0) + response (5000.0));
    };
    EXPECT_LT (scoop (true), scoop (false) - 3.0);

    for (const float end : { 0.0f, 1.0f })
    {
        pedal.designToneStack (end, true);
        for (const double f : { 20.0, 1000.0, 20000.0 })
            EXPECT_TRUE (std::isfinite (response (f))) << end << " " << f;
    }
    pedal.designToneStack (-1.0f, false);
    // Kept as a number before the next design replaces the coefficients. A filter of -1 must then
    // match a filter of 0.
    const double belowRange = response (300.0);
    pedal.designToneStack (0.0f, false);
    EXPECT_DOUBLE_EQ (response (300.0), belowRange);
}
} // namespace
