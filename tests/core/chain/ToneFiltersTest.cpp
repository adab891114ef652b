// The tone and voicing designs against the second-order section formulas they are meant to follow,
// computed here on their own from the cookbook equations and the bilinear transform.
#include "core/chain/ToneFilters.h"
#include "core/chain/VoicingFilters.h"
#include "dsp/MakeupWeights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;

enum class Kind
{
    lowShelf,
    peak,
    highShelf,
    highPass,
    lowPass
};

// What a section is expected to be: f0 in Hz, gainDb as the shelf or peak gain. The high-pass and
// low-pass branch of magnitude() ignores gainDb, so those cases carry 0.
struct Design
{
    Kind kind;
    double f0, q, gainDb;
};

// |H(f)| of the cookbook section (shelves and peak) or of the prewarped bilinear second-order
// high-pass and low-pass.
double magnitude (const Design& d, double f, double fs)
{
    if (d.kind == Kind::highPass || d.kind == Kind::lowPass)
    {
        // The ratio of tangents is the frequency axis after prewarping, so w is exactly 1 at f0
        // whatever the rate. There the denominator is 1 / q and the magnitude equals q: about -3.1
        // dB for the 0.7 used below.
        const double w = std::tan (pi * f / fs) / std::tan (pi * d.f0 / fs);
        const double denominator = std::sqrt ((1.0 - w * w) * (1.0 - w * w) + (w / d.q) * (w / d.q));
        return (d.kind == Kind::highPass ? w * w : 1.0) / denominator;
    }

    // The divisor is 40 because a is the square root of the linear gain: the peak reaches a * a at
    // f0. For 6 dB, a is 1.413 and a * a is 1.995. At 0 dB a is 1, numerator and denominator
    // coincide and the section is flat.
    const double a = std::pow (10.0, d.gainDb / 40.0);
    const double w0 = 2.0 * pi * d.f0 / fs;
    const double cw = std::cos (w0);
    const double alpha = std::sin (w0) / (2.0 * d.q);
    double b[3], c[3];
    if (d.kind == Kind::peak)
    {
        b[0] = 1 + alpha * a, b[1] = -2 * cw, b[2] = 1 - alpha * a;
        c[0] = 1 + alpha / a, c[1] = -2 * cw, c[2] = 1 - alpha / a;
    }
    else
    {
        const double s = d.kind == Kind::lowShelf ? 1.0 : -1.0; // the high shelf mirrors the low one
        const double r = 2.0 * std::sqrt (a) * alpha;
        b[0] = a * ((a + 1) - s * (a - 1) * cw + r);
        b[1] = s * 2 * a * ((a - 1) - s * (a + 1) * cw);
        b[2] = a * ((a + 1) - s * (a - 1) * cw - r);
        c[0] = (a + 1) + s * (a - 1) * cw + r;
        c[1] = -s * 2 * ((a - 1) + s * (a + 1) * cw);
        c[2] = (a + 1) + s * (a - 1) * cw - r;
    }
    // z stands for one sample of delay at f, so both polynomials can be evaluated directly.
    // Neither is divided by c[0], since that factor cancels in the quotient.
    const auto z = std::polar (1.0, -2.0 * pi * f / fs);
    return std::abs ((b[0] + b[1] * z + b[2] * z * z) / (c[0] + c[1] * z + c[2] * z * z));
}

// In dB. The sections are designed in single precision, which costs up to about 0.01 dB, and more
// for sections far below the rate: a 90 Hz shelf at 192 kHz is off by up to 0.2 dB.
void expectDesign (const IirCoefficients& coefficients, const Design& expected, double fs)
{
    // The limit is relative to the rate: a section at 100 Hz gives 0.00208 at 48 kHz and has to
    // fit within 0.02 dB, while at 96 kHz it gives 0.00104 and gets 0.25 dB.
    const double tolerance = expected.f0 / fs < 0.002 ? 0.25 : 0.02;
    for (const double ratio : { 0.1, 0.5, 0.9, 1.0, 1.3, 3.0 })
    {
        // The cap keeps the probe below half the rate, where the tangent in magnitude() has its
        // pole. For 13250 Hz at 48 kHz the ratio 3.0 would ask for 39750 Hz and is measured at
        // 21600 Hz instead. Near the top several ratios share one probe: with 3920 Hz at 8 kHz,
        // the last three all land on 3600 Hz.
        const double f = std::min (expected.f0 * ratio, 0.45 * fs);
        EXPECT_NEAR (20.0 * std::log10 (coefficients.getMagnitudeForFrequency (f, fs)),
                     20.0 * std::log10 (magnitude (expected, f, fs)), tolerance)
            << f << " Hz of a design at " << expected.f0 << " Hz";
    }
}

TEST (ToneFilters, EachControlShapesItsSection)
{
    using S = ToneFilters::Section;
    struct Case
    {
        const char* what;
        double fs;
        ToneFilters::Controls controls;
        S section;
        // Given in section units, not knob units. With depth at 0.5, low +12, mid +8 and high -10
        // become 6, 4 and -5 dB, half the knob. Presence is uneven: +6 gives 5 dB but -6 gives -3
        // dB. Depth by itself moves the mid peak by 3 dB either way from 0.5. At 8 kHz the
        // presence peak sits at 3920 Hz, 0.49 of the rate, instead of at 4000 Hz.
        Design expected;
    };
    // Controls: low, mid, high, tight, tame, presence, depth.
    const Case cases[] {
        { "low +12", 48000.0, { 12, 0, 0, 0, 0, 0, 0.5f }, S::lowShelf, { Kind::lowShelf, 190, 0.65, 6 } },
        { "mid centred, depth 1", 48000.0, { 0, 0, 0, 0, 0, 0, 1 }, S::midPeak, { Kind::peak, 600, 1.02, 3 } },
        { "mid centred, depth 0", 48000.0, { 0, 0, 0, 0, 0, 0, 0 }, S::midPeak, { Kind::peak, 600, 0.15, -3 } },
        { "mid +8", 44100.0, { 0, 8, 0, 0, 0, 0, 0.5f }, S::midPeak, { Kind::peak, 600, 0.17, 4 } },
        { "high -10", 48000.0, { 0, 0, -10, 0, 0, 0, 0.5f }, S::highShelf, { Kind::highShelf, 1500, 0.707, -5 } },
        { "presence +6", 48000.0, { 0, 0, 0, 0, 0, 6, 0.5f }, S::presencePeak, { Kind::peak, 4000, 0.39, 5 } },
        { "presence -6", 48000.0, { 0, 0, 0, 0, 0, -6, 0.5f }, S::presencePeak, { Kind::peak, 4000, 0.39, -3 } },
        { "presence at 8 kHz", 8000.0, { 0, 0, 0, 0, 0, 6, 0.5f }, S::presencePeak, { Kind::peak, 3920, 0.39, 5 } },
        { "tight 1", 48000.0, { 0, 0, 0, 1, 0, 0, 0.5f }, S::tightHighPass, { Kind::highPass, 300, 0.7, 0 } },
        { "tight 0.5", 96000.0, { 0, 0, 0, 0.5f, 0, 0, 0.5f }, S::tightHighPass, { Kind::highPass, 165, 0.7, 0 } },
        { "tame 1", 48000.0, { 0, 0, 0, 0, 1, 0, 0.5f }, S::tameLowPass, { Kind::lowPass, 2500, 0.7, 0 } },
        { "tame 0.5", 48000.0, { 0, 0, 0, 0, 0.5f, 0, 0.5f }, S::tameLowPass, { Kind::lowPass, 13250, 0.7, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // New filters for each case, so a design left over from the case before cannot satisfy the
        // check.
        ToneFilters filters;
        filters.update (c.fs, c.controls);
        expectDesign (filters.design (c.section), c.expected, c.fs);
    }
}

TEST (ToneFilters, CentredControlsAreFlatWithUnityCompensation)
{
    ToneFilters filters;
    // Default-constructed controls have to mean centred knobs: changing a default, such as a depth
    // that no longer leaves the mid peak alone, fails here. The probes at 30 Hz and 20 kHz also
    // require the high-pass and low-pass to be out of the way when tight and tame are not turned
    // up.
    filters.update (48000.0, {});
    for (int s = 0; s < ToneFilters::numSections; ++s)
        for (const double f : { 30.0, 600.0, 4000.0, 20000.0 })
            EXPECT_NEAR (filters.design (static_cast<ToneFilters::Section> (s)).getMagnitudeForFrequency (f, 48000.0),
                         1.0, 1e-5)
                << "section " << s << " at " << f << " Hz";
    EXPECT_FLOAT_EQ (filters.compensationWithCabinet(), 1.0f);
    EXPECT_FLOAT_EQ (filters.compensationWithoutCabinet(), 1.0f);
}

TEST (ToneFilters, CompensationMakesUpMoreThanHalfTheWeightedLevelChange)
{
    const double fs = 48000.0;
    ToneFilters filters;
    filters.update (fs, { 0, 16, 0, 0, 0, 0, 0.5f }); // +8 dB of mid, Q 0.17

    // Recomputes the compensation from the expected peak alone, as a weighted mean of the squared
    // magnitude over the probe frequencies, so it does not depend on the filters' own response
    // code.
    const auto expected = [&] (const std::array<float, grisal::dsp::kMakeupProbeCount>& weights)
    {
        double power = 0.0, total = 0.0;
        for (int i = 0; i < grisal::dsp::kMakeupProbeCount; ++i)
        {
            // Probe i belongs to weight i, so this spacing has to match the one the weight tables
            // were made for. The probes run from 30 Hz at i = 0 to 16 kHz at i = 95, each about
            // 6.8 % above the last.
            const double f = 30.0 * std::pow (16000.0 / 30.0, i / 95.0);
            const double m = magnitude ({ Kind::peak, 600, 0.17, 8 }, f, fs);
            power += weights[static_cast<size_t> (i)] * m * m;
            total += weights[static_cast<size_t> (i)];
        }
        // An exponent of -0.5 on a power ratio would cancel the level change completely; -0.265
        // cancels 53 % of it in dB. A weighted rise of 8 dB is a power ratio of 6.31, which gives
        // a gain of 0.614, or about -4.2 dB.
        return std::pow (power / total, -0.265);
    };
    EXPECT_NEAR (filters.compensationWithCabinet(), expected (grisal::dsp::kMakeupWeight), 1e-4);
    EXPECT_NEAR (filters.compensationWithoutCabinet(), expected (grisal::dsp::kMakeupWeightNoCab), 1e-4);
    // A boost has to turn the output down. This catches a flipped sign even if the formula above
    // were changed together with the filters.
    EXPECT_LT (filters.compensationWithCabinet(), 1.0f);

    // The tight and tame sections do not take part.
    ToneFilters trimmed;
    trimmed.update (fs, { 0, 16, 0, 1, 1, 0, 0.5f });
    EXPECT_FLOAT_EQ (trimmed.compensationWithCabinet(), filters.compensationWithCabinet());
}

TEST (ToneFilters, ANewRateRedesignsEverySection)
{
    ToneFilters filters;
    const ToneFilters::Controls controls { 0, 0, 0, 0, 0, 6, 0.5f };
    filters.update (48000.0, controls);
    // The controls are the same as in the call before and the rate alone differs. An update that
    // compared just the controls would keep the 48 kHz coefficients, whose peak is at 4000 Hz.
    filters.update (8000.0, controls);
    expectDesign (filters.design (ToneFilters::presencePeak), { Kind::peak, 3920, 0.39, 5 }, 8000.0);

    // A rate of 0 leaves everything as it was.
    filters.update (0.0, { 0, 0, 0, 0, 0, -6, 0.5f });
    // The refused call also asked for presence -6, which would show up as -3 dB. Still finding +5
    // dB proves that the controls were not taken over either.
    expectDesign (filters.design (ToneFilters::presencePeak), { Kind::peak, 3920, 0.39, 5 }, 8000.0);
}

TEST (VoicingFilters, RateIndexIsTheNearestTableRate)
{
    struct Case
    {
        double rate;
        int index;
    };
    // Nearest means by distance in Hz, with a tie going to the lower rate: 46050 is midway between
    // 44100 and 48000 and stays at index 0, and 92100, midway between 88200 and 96000, stays at 2.
    // Rates beyond either end use the end row.
    const Case cases[] { { 8000, 0 },  { 44100, 0 }, { 46000, 0 },  { 46050, 0 },  { 46500, 1 },  { 48000, 1 },
                         { 90000, 2 }, { 92100, 2 }, { 100000, 3 }, { 176400, 4 }, { 192000, 5 }, { 384000, 5 } };
    for (const auto& c : cases)
        EXPECT_EQ (VoicingFilters::rateIndexFor (c.rate), c.index) << c.rate;
}

TEST (VoicingFilters, TableHoldsTheMeasuredRowsAndStaysInRange)
{
    struct Row
    {
        // rate and variant are table indices that count from 0, so rate 1 is 48 kHz and rate 5 is
        // 192 kHz. position counts from 1 to 9 like the control, which is why 1 is subtracted
        // before indexing the table.
        int rate, variant, position;
        std::array<float, kVoicingSectionCount> gains;
    };
    const Row rows[] {
        { 1,
          0,
          1,
          { 1.132f, 0.244f, -7.601f, -5.227f, -6.405f, -4.314f, -3.957f, -4.634f, -1.435f, 3.803f, 2.065f, 9.621f,
            19.2f } },
        { 1,
          0,
          5,
          { -1.198f, -0.818f, -8.742f, -6.186f, -7.7f, -5.207f, -5.071f, -5.445f, -2.011f, 3.987f, 2.122f, 10.3f,
            25.801f } },
        { 1,
          0,
          9,
          { 0.409f, 1.179f, -7.306f, -4.33f, -6.137f, -3.442f, -3.215f, -2.751f, -0.538f, 2.946f, 3.325f, 7.323f,
            13.512f } },
        { 1,
          3,
          1,
          { 9.253f, 4.769f, -5.435f, -3.045f, -5.391f, -3.471f, -3.602f, -4.828f, -4.228f, -1.709f, -1.232f, 2.006f,
            6.758f } },
        { 5,
          0,
          1,
          { 1.181f, 0.273f, -7.576f, -5.202f, -6.376f, -4.287f, -3.899f, -4.614f, -1.259f, 3.571f, -0.448f, 8.547f,
            21.659f } },
    };
    for (const auto& row : rows)
        for (int s = 0; s < kVoicingSectionCount; ++s)
            EXPECT_NEAR (
                kVoicingGainDb[static_cast<size_t> (voicingGainIndex (row.rate, row.variant, row.position - 1, s))],
                row.gains[static_cast<size_t> (s)], 1e-4f)
                << "rate " << row.rate << " variant " << row.variant << " position " << row.position << " section "
                << s;

    // The rows above are samples; the range check covers the whole table, so a misplaced decimal
    // point in a row that is not listed can still be noticed.
    const auto [low, high] = std::minmax_element (kVoicingGainDb.begin(), kVoicingGainDb.end());
    EXPECT_GE (*low, -9.435f);
    EXPECT_LE (*high, 30.0f);
}

TEST (VoicingFilters, DesignsFollowTheTableBetweenPositions)
{
    const auto gainAt = [] (int rate, int variant, int position, int s)
    { return kVoicingGainDb[static_cast<size_t> (voicingGainIndex (rate, variant, position - 1, s))]; };
    const auto sectionDesign = [] (int s, double gainDb, double fs)
    {
        const auto& section = kVoicingSections[static_cast<size_t> (s)];
        const auto kind = section.kind == VoicingSection::lowShelf    ? Kind::lowShelf
                          : section.kind == VoicingSection::highShelf ? Kind::highShelf
                                                                      : Kind::peak;
        // The frequency is capped as the filters are expected to cap it. At 22050 Hz the limit is
        // 9922.5 Hz, and a section above that is designed at the limit.
        return Design { kind, std::min<double> (section.frequency, 0.45 * fs), section.q, gainDb };
    };

    struct Case
    {
        const char* what;
        double fs;
        std::uint64_t variant;
        float position;
        // rate and tableVariant are the indices expected after clamping, lower and upper the two
        // positions that enclose the requested one. Where both are the same row, share has no
        // effect.
        int rate, tableVariant, lower, upper;
        double share; // of the upper row
    };
    const Case cases[] {
        { "position 4.25", 48000.0, 0, 4.25f, 1, 0, 4, 5, 0.25 },
        { "position 9", 48000.0, 2, 9.0f, 1, 2, 9, 9, 0.0 },
        { "below 1 plays position 1", 44100.0, 1, 0.2f, 0, 1, 1, 1, 0.0 },
        { "above 9 plays position 9", 96000.0, 3, 12.0f, 3, 3, 9, 9, 0.0 },
        { "a variant above 3 plays variant 3", 192000.0, 7, 2.5f, 5, 3, 2, 3, 0.5 },
        { "the top shelf moves below 0.45 of a low rate", 22050.0, 0, 3.0f, 0, 0, 3, 3, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        VoicingFilters voicing;
        voicing.update (c.fs, c.variant, c.position, true);
        for (int s = 0; s < kVoicingSectionCount; ++s)
        {
            const double from = gainAt (c.rate, c.tableVariant, c.lower, s);
            const double to = gainAt (c.rate, c.tableVariant, c.upper, s);
            // The interpolation is linear in dB, not in linear gain: at position 4.25 a section
            // with -8 dB in row 4 and -4 dB in row 5 would be designed at -7 dB.
            expectDesign (voicing.design (s), sectionDesign (s, from + (to - from) * c.share, c.fs), c.fs);
        }
    }
}

TEST (VoicingFilters, RedesignsOnlyWhenSomethingMoved)
{
    VoicingFilters voicing;
    voicing.update (48000.0, 0, 3.0f, true);
    const auto before = voicing.design (12).getMagnitudeForFrequency (15000.0, 48000.0);

    voicing.update (48000.0, 0, 3.0005f, false); // within 0.001
    // Exact equality is intended: coefficients that were left alone return the identical number,
    // whereas a redesign at 3.0005 could come close without matching.
    EXPECT_EQ (voicing.design (12).getMagnitudeForFrequency (15000.0, 48000.0), before);
    // designedPosition() names the position the coefficients belong to, not the 3.0005 that was
    // last asked for.
    EXPECT_EQ (voicing.designedPosition(), 3.0f);

    voicing.update (48000.0, 0, 3.5f, false);
    EXPECT_NE (voicing.design (12).getMagnitudeForFrequency (15000.0, 48000.0), before);
    EXPECT_EQ (voicing.designedPosition(), 3.5f);
}
} // namespace

// A bad value would ring in a recursive section for ever: the channel that shows one comes out
// silent, starts again from silence (its next block plays as in fresh filters) and the other
// channel plays on.
TEST (ToneAndVoicingFilters, AChannelWithValuesThatAreNotFiniteStartsAgainFromSilence)
{
    // Each control is away from its centre, so the sections have state that a bad sample can
    // spoil.
    const auto makeTone = []
    {
        auto filters = std::make_unique<ToneFilters>();
        filters->prepare();
        filters->update (48000.0, { 12, -6, 3, 1, 0.5f, 6, 0.8f });
        return filters;
    };
    const auto makeVoicing = []
    {
        auto filters = std::make_unique<VoicingFilters>();
        filters->prepare (48000.0, 1, 5.5f);
        return filters;
    };

    std::vector<float> noise (256);
    uint32_t seed = 5;
    for (auto& x : noise)
    {
        // The unsigned product wraps by definition, so the noise is the same on each run and
        // platform. Dropping 8 bits leaves 24, which a float holds exactly, and the result lies
        // from -0.5 up to just below 0.5.
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float> (seed >> 8) / 16777216.0f - 0.5f;
    }

    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        // The fresh pair stays unplayed until the comparison below, where it stands for a channel
        // that starts from silence.
        auto tone = makeTone(), freshTone = makeTone();
        auto voicing = makeVoicing(), freshVoicing = makeVoicing();
        // x is taken by value: the filters work in place on the copy, so noise stays intact for
        // the next call, while the state inside the filters carries on from block to block.
        const auto play = [&] (auto& filters, int channel, std::vector<float> x)
        {
            filters.process (channel, x.data(), static_cast<int> (x.size()));
            return x;
        };

        // Both channels play a block first, so channel 0 has a history to lose and channel 1 one
        // that it must keep.
        for (int channel : { 0, 1 })
        {
            play (*tone, channel, noise);
            play (*voicing, channel, noise);
        }
        auto spoiled = noise;
        spoiled[100] = bad;
        // The whole block has to be zero, including the 100 samples before the bad one. A NaN in
        // the output fails too, since it does not compare equal to 0.
        for (const auto& out : { play (*tone, 0, spoiled), play (*voicing, 0, spoiled) })
            EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (float y) { return y == 0.0f; }));

        // The vectors are compared sample for sample without a tolerance, so any remainder of the
        // earlier blocks in the filter state would show.
        EXPECT_EQ (play (*tone, 0, noise), play (*freshTone, 0, noise));
        EXPECT_EQ (play (*voicing, 0, noise), play (*freshVoicing, 0, noise));
        const auto right = play (*tone, 1, noise);
        // Channel 1 never received a bad value. Zeros here would mean that the reset of channel 0
        // had silenced it as well.
        EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float y) { return std::isfinite (y) && y != 0.0f; }));
    }
}
