/*
 * Tracks the period of a mono or stereo signal and marks attacks, taking one sample per analyse
 * call. Each call filters the sample into a high and a low band. Once per decimation samples the
 * band powers are tested for attacks and the low band enters a decimated history; once per hop of
 * those, estimatePeriod may run. It searches that history coarsely, and refineRawPeriod sharpens
 * the lag on the full-rate rings. analyse reads the rings, writeIndex and sampleCount without
 * changing them, so they must be current beforehand. prepare has to succeed first, since it sizes
 * the rings.
 */
#include "pitch/PeriodicCore.h"

#include <algorithm>
#include <cmath>

namespace dunmor::pitch::detail
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// Half away from zero, like every length and lag of the engine.
int rounded (double value) noexcept
{
    return static_cast<int> (std::round (value));
}

// Step size of a one-pole smoother that covers about 63 % of a jump in the given time. For 1 ms at
// 4000 Hz it is 1 - exp (-0.25), about 0.22. The rate must be the one at which the smoother is
// updated, which is the decimated rate for the power averages.
float onePoleCoefficient (double seconds, double rate) noexcept
{
    return static_cast<float> (1.0 - std::exp (-1.0 / (seconds * rate)));
}

float cutoffCoefficient (double hz, double rate) noexcept
{
    return static_cast<float> (1.0 - std::exp (-2.0 * pi * hz / rate));
}
} // namespace

void PeriodicCore::prepare (double rate, int channelCount)
{
    // Written as a negated test so that NaN is refused along with infinity, zero and negative
    // rates.
    if (! (std::isfinite (rate) && rate > 0.0))
    {
        clear();
        prepared = false;
        return;
    }

    sampleRate = std::clamp (rate, lowestRate, highestRate);
    channels = std::clamp (channelCount, 1, 2);
    // Times become sample counts here. At 48 kHz the default period is 1152 samples, the longest
    // jump 2880, the crossfade 96 and the guard 100.
    defaultPeriod = 0.024 * sampleRate;
    maxJump = 0.06 * sampleRate;
    crossfadeLength = std::max (8, rounded (0.002 * sampleRate));
    guard = crossfadeLength + 4;

    // More than the reach of the refinement (128 decimated frames plus the longest jump) and of
    // the read heads.
    const auto wanted = static_cast<std::uint64_t> (0.16 * sampleRate + 256.0);
    // A power of two lets ringMask wrap positions with a single AND, even after an unsigned
    // subtraction has gone below zero. At 48 kHz 7936 samples are wanted and 8192 allocated.
    std::uint64_t size = 1;
    while (size < wanted)
        size <<= 1;
    ring0.assign (size, 0.0f);
    ring1.assign (size, 0.0f);
    ringMask = size - 1;

    // At 48 kHz this gives 12 and a decimated rate of 4000 Hz, at 44.1 kHz 11 and about 4009 Hz.
    // The limits below count decimated frames: at 4000 Hz lags run from 8 to 240, or to largestLag
    // if that is smaller, and a hop is 64 frames, or 16 ms.
    decimation = std::max (1, rounded (sampleRate / 4000.0));
    decimatedRate = sampleRate / decimation;
    minLag = std::max (2, static_cast<int> (std::ceil (0.002 * decimatedRate)));
    maxLag = std::min (largestLag, static_cast<int> (std::floor (0.06 * decimatedRate)));
    hop = std::max (8, rounded (0.016 * decimatedRate));

    highCoeff = cutoffCoefficient (1800.0, sampleRate);
    highFastCoeff = onePoleCoefficient (0.001, decimatedRate);
    highSlowCoeff = onePoleCoefficient (0.012, decimatedRate);
    lowCoeff = cutoffCoefficient (900.0, sampleRate);
    lowFastCoeff = onePoleCoefficient (0.002, decimatedRate);
    lowSlowCoeff = onePoleCoefficient (0.03, decimatedRate);

    // A squared quarter sine rising from 0 to 1, so entries i and 2048 - i add up to 1 and entry
    // 1024 is one half. The last entry is set outside the loop to be exactly 1.
    for (int i = 0; i < 2048; ++i)
    {
        const double s = std::sin (i * pi / 4096.0);
        fadeTable[static_cast<size_t> (i)] = static_cast<float> (s * s);
    }
    fadeTable[2048] = 1.0f;

    crossfadeCurve.resize (static_cast<size_t> (crossfadeLength));
    for (int i = 0; i < crossfadeLength; ++i)
    {
        const double c = static_cast<double> (i) / crossfadeLength * 2048.0;
        // The cap keeps j + 1 inside the table's 2049 entries. With a crossfade of 96, step 48
        // lands on entry 1024 and gives 0.5; the last step, 95, stays just short of 1.
        const int j = std::min (static_cast<int> (c), 2047);
        const double a = fadeTable[static_cast<size_t> (j)];
        const double b = fadeTable[static_cast<size_t> (j + 1)];
        crossfadeCurve[static_cast<size_t> (i)] = static_cast<float> (a + (b - a) * (c - j));
    }

    // In extended precision, so that each entry is the double nearest to the exact ratio.
    for (int k = 0; k <= 24; ++k)
        ratioTable[static_cast<size_t> (k)] =
            static_cast<double> (std::exp2 (static_cast<long double> (k - 12) / 12.0L));

    prepared = true;
    // clear copies defaultPeriod into period, so it has to follow the assignments above.
    clear();
}

// Returns signal history and tracking to their starting state but keeps the sizes, coefficients
// and tables from prepare. It allocates nothing, since the rings are refilled at their present
// length.
void PeriodicCore::clear() noexcept
{
    std::fill (ring0.begin(), ring0.end(), 0.0f);
    std::fill (ring1.begin(), ring1.end(), 0.0f);
    decimated0.fill (0.0f);
    decimated1.fill (0.0f);
    for (auto& stages : lowState)
        std::fill (std::begin (stages), std::end (stages), 0.0f);

    writeIndex = 0;
    decimationCounter = 0;
    decimatedWrite = 0;
    decimatedFill = 0;
    hopCounter = 0;
    lowHold = 0;
    stableCount = 0;
    activeHead = 0;
    crossfadePosition = 0;
    trackHold = 0;
    weakHoldCount = 0;
    lowRiseCount = 0;
    spliceAge = 0;
    markCount = 0;
    lastMarkPosition = 0;
    highRiseStart = 0;
    highHold = 0;
    sampleCount = 0;
    lowAttackCount = 0;

    readPosition[0] = readPosition[1] = 0.0;
    highState[0] = highState[1] = 0.0f;
    highEnergySum = 0.0f;
    highFast = highSlow = 0.0f;
    lowFast = lowSlow = 0.0f;
    refineConfidence = 0.0;

    period = candidatePeriod = defaultPeriod;
    ratio = 1.0;
    // Lies outside the -12 to 12 semitones of ratioTable, so it equals none of them.
    appliedSemitones = 99;
    headsPending = true;
    highRising = locked = edgeHit = spliceRequest = lowRising = crossfading = false;
}

template <int C> void PeriodicCore::analyse (float x0, float x1) noexcept
{
    // Counted before the decimation gate, so the unit is full-rate samples, as markAttack expects.
    // The count stops at 1000000 and cannot overflow.
    if (lowRising)
        lowRiseCount = std::min (lowRiseCount, 999999) + 1;

    const float inputs[2] { x0, x1 };
    for (int c = 0; c < C; ++c)
    {
        auto& s = lowState[c];
        // Four one-pole low-passes in a row. The last one feeds the decimated history and must
        // remove what would fold down when samples are dropped; the first also serves the high
        // band, which starts from the input minus s[0].
        s[0] += lowCoeff * (inputs[c] - s[0]);
        s[1] += lowCoeff * (s[0] - s[1]);
        s[2] += lowCoeff * (s[1] - s[2]);
        s[3] += lowCoeff * (s[2] - s[3]);

        const float h = inputs[c] - s[0];
        highState[c] += highCoeff * (h - highState[c]);
        // Taking away a second smoothed copy makes another high-pass step. The energies of all
        // channels and of the whole decimation block go into one sum.
        const float e = h - highState[c];
        highEnergySum += e * e;
    }

    if (++decimationCounter < decimation)
        return;
    decimationCounter = 0;

    // High band: a sharp rise of its short-term power is an attack. The mark goes back to where
    // the rise began.
    const float m = highEnergySum / static_cast<float> (decimation);
    highEnergySum = 0.0f;
    highFast += highFastCoeff * (m - highFast);
    highSlow += highSlowCoeff * (m - highSlow);
    const bool rise = m > 2.0f * highSlow && m > 1e-12f;
    // The rise is dated to the first sample of its block: with a decimation of 12 and sampleCount
    // 23, that is 12. The test yields 0 where the unsigned subtraction would pass below zero.
    if (rise && ! highRising)
        highRiseStart = sampleCount + 1 < static_cast<std::uint64_t> (decimation) ? 0 : sampleCount - decimation + 1;
    highRising = rise;
    if (highHold > 0)
        --highHold;
    if (highFast > 1e-10f && highFast > 6.0f * highSlow && highHold == 0)
    {
        // Blocks another high-band attack for 20 ms, 80 decimated frames at 4000 Hz. The hold
        // starts even when the attack is not marked below.
        highHold = static_cast<std::int32_t> (0.02 * decimatedRate);
        const auto ago = rise ? static_cast<std::int32_t> (sampleCount - highRiseStart) : 0;
        // Before the first low-band attack there is no note for it to belong to.
        if (lowAttackCount != 0)
            markAttack (ago);
    }

    decimated0[static_cast<size_t> (decimatedWrite)] = lowState[0][3];
    if constexpr (C == 2)
        decimated1[static_cast<size_t> (decimatedWrite)] = lowState[1][3];
    decimatedWrite = (decimatedWrite + 1) % decimatedLength;
    // filled is the count before this sample, capped so that decimatedFill stops at
    // decimatedLength.
    const int filled = std::min (decimatedFill, decimatedLength - 1);
    decimatedFill = filled + 1;

    // Low band: a new note drops the tracked period until the analysis has seen enough of it.
    float q = lowState[0][3] * lowState[0][3];
    if constexpr (C == 2)
        q += lowState[1][3] * lowState[1][3];
    lowFast += lowFastCoeff * (q - lowFast);
    lowSlow += lowSlowCoeff * (q - lowSlow);
    if (q > 1e-10f && q > 2.0f * lowSlow)
    {
        // The count restarts on the first frame of a rise only, so at an attack it tells how long
        // ago the power began to climb.
        if (! lowRising)
        {
            lowRiseCount = 0;
            lowRising = true;
        }
    }
    else
    {
        lowRising = false;
    }
    if (lowHold > 0)
        --lowHold;
    if (lowFast > 1e-8f && lowFast > 8.0f * lowSlow && lowHold == 0)
    {
        // The old note's period no longer applies, so tracking falls back to the default. lowHold
        // then keeps both new low-band attacks and period estimates away for 50 ms.
        period = defaultPeriod;
        lowHold = static_cast<std::int32_t> (0.05 * decimatedRate);
        stableCount = 0;
        locked = false;
        weakHoldCount = 0;
        ++lowAttackCount;
        markAttack (lowRising ? lowRiseCount : 0);
    }

    if (++hopCounter < hop)
        return;
    hopCounter = 0;
    // Near silence there is nothing to correlate, so the track is dropped instead of estimated.
    if (lowFast < 1e-12f)
    {
        period = defaultPeriod;
        locked = false;
        weakHoldCount = 0;
    }
    else if (lowHold == 0 && filled >= minLag + correlationLength - 1)
    {
        estimatePeriod<C>();
    }
}

// Records an attack that began ago samples before now and, if the ratio calls for it, asks for a
// splice. Negative ages count as 0, and an age beyond the start of the signal gives position 0.
void PeriodicCore::markAttack (std::int32_t ago) noexcept
{
    const auto back = static_cast<std::uint64_t> (std::max (ago, 0));
    const std::uint64_t position = back > sampleCount ? 0 : sampleCount - back;

    // Marks stand at least 20 ms apart.
    if (markCount != 0 && position < static_cast<std::uint64_t> (0.02 * sampleRate) + lastMarkPosition)
        return;
    lastMarkPosition = position;
    ++markCount;

    // At ratio 1 nothing is spliced; shifting up, the heads start behind the first note anyway.
    if (ratio < 1.0 || (markCount >= 2 && ratio > 1.0))
    {
        spliceRequest = true;
        spliceAge = static_cast<std::int32_t> (back);
    }
}

// Updates period, candidatePeriod and locked from the newest history. A locked track is first
// refined around its own lag; if that isn't enough, a full search follows: coarse lags, the best
// four refined, then a check against the old track. The working arrays are on the stack, so
// nothing is allocated.
template <int C> void PeriodicCore::estimatePeriod() noexcept
{
    // While a track holds, refining it is enough on seven of every eight estimates.
    const double previous = period;
    double tracked = previous;
    double trackedConfidence = -1.0;
    bool onTrack = false;
    bool strong = false;
    if (locked)
    {
        tracked = refineRawPeriod<C> (period, true);
        trackedConfidence = refineConfidence;
        // Taken before the full search, because its own refineRawPeriod call overwrites edgeHit
        // and refineConfidence. To stay on track the lag must also have moved by less than one
        // decimated frame.
        onTrack = ! edgeHit && trackedConfidence >= 0.85 && std::abs (tracked - previous) < decimation;
        strong = onTrack && trackedConfidence >= 0.92;
        if (strong && trackHold <= 6)
        {
            candidatePeriod = period = tracked;
            weakHoldCount = 0;
            ++trackHold;
            return;
        }
    }
    trackHold = 0;

    // The newest decimated samples, newest first, and the running energies of 128-sample spans.
    const int end = std::min (decimatedFill - correlationLength, maxLag);
    const int count = end + correlationLength;
    double x[C][largestLag + correlationLength];
    double prefix[largestLag + correlationLength + 1];
    prefix[0] = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const auto index = static_cast<size_t> ((decimatedWrite - 1 - i + decimatedLength) % decimatedLength);
        x[0][i] = decimated0[index];
        double e = x[0][i] * x[0][i];
        if constexpr (C == 2)
        {
            x[1][i] = decimated1[index];
            e += x[1][i] * x[1][i];
        }
        prefix[i + 1] = prefix[i] + e;
    }
    // The energy of any span is one subtraction of prefix sums, whatever the lag.
    const auto energy = [&prefix] (int j) { return prefix[j + correlationLength] - prefix[j]; };
    const double energy0 = energy (0);
    if (energy0 < 1e-12)
        return;

    double scores[largestLag + 1];
    bool known[largestLag + 1] {};
    // Normalised correlation of the newest span with the one j frames older, at most 1 apart from
    // rounding whatever the level. Results are kept because the fine stage asks again for lags the
    // coarse one has scored. A silent span scores -1 and avoids a division by zero.
    const auto score = [&] (int j)
    {
        if (! known[j])
        {
            known[j] = true;
            const double ej = energy (j);
            if (ej < 1e-12)
            {
                scores[j] = -1.0;
            }
            else
            {
                double dot = 0.0;
                for (int c = 0; c < C; ++c)
                    dot += correlationDot (x[c], x[c] + j);
                scores[j] = dot / std::sqrt (energy0 * ej);
            }
        }
        return scores[j];
    };

    // Coarse: every second lag, the four best kept in order; of equal scores the shorter lag first.
    double slotScore[4] { -2.0, -2.0, -2.0, -2.0 };
    int slotLag[4] {};
    for (int j = minLag; j <= end; j += 2)
    {
        const double s = score (j);
        for (int k = 0; k < 4; ++k)
            if (s > slotScore[k])
            {
                for (int m = 3; m > k; --m)
                {
                    slotScore[m] = slotScore[m - 1];
                    slotLag[m] = slotLag[m - 1];
                }
                slotScore[k] = s;
                slotLag[k] = j;
                break;
            }
    }

    // Fine: climb each candidate to its peak and interpolate it; within 0.005 the shorter period
    // wins, which keeps the search off the octave below.
    double bestLag = defaultPeriod / decimation;
    double best = -2.0;
    for (int k = 0; k < 4; ++k)
    {
        // Real scores do not fall to -2, so this skips slots that were never filled.
        if (slotScore[k] < -1.0)
            continue;
        int e = slotLag[k];
        // The upper bound is evaluated again on each pass and moves with e, so a climb to longer
        // lags can run past the first two neighbours.
        for (int j = std::max (e - 2, minLag); j <= std::min (e + 2, end); ++j)
            if (score (j) > score (e))
                e = j;

        double delta = 0.0;
        if (minLag < e && e < end)
        {
            const double c = score (e - 1);
            const double m = score (e + 1);
            const double d = c - 2.0 * score (e) + m;
            // Fits a parabola through the peak and its neighbours; d is negative at a true peak,
            // and a flat top is left alone. Scores 0.90, 0.98 and 0.94 give d = -0.12 and delta =
            // 0.17, towards the higher neighbour.
            if (d < -1e-8)
                delta = std::clamp ((c - m) * 0.5 / d, -0.5, 0.5);
        }
        const double lag = e + delta;
        const double peak = score (e);
        // With 0.960 at lag 120 and 0.962 at lag 240, lag 120 wins in whichever order they come.
        if (peak > best + 0.005 || (peak >= best - 0.005 && lag < bestLag))
        {
            bestLag = lag;
            best = peak;
        }
    }

    if (best < 0.8)
    {
        // Unvoiced: keep a track that still holds, for two weak searches at most.
        if (onTrack && strong)
        {
            candidatePeriod = period = tracked;
            locked = true;
            trackHold = 0;
            weakHoldCount = 0;
        }
        else if (onTrack && weakHoldCount <= 1)
        {
            candidatePeriod = period = tracked;
            locked = true;
            // Already past the limit of 6, so the next estimate cannot stop at the refinement
            // unless the hold is reset, and searches in full again.
            trackHold = 7;
            ++weakHoldCount;
        }
        else
        {
            period = defaultPeriod;
            stableCount = 0;
            locked = false;
            weakHoldCount = 0;
        }
        return;
    }

    // The search works in decimated frames and period in samples: lag 36.5 at a decimation of 12
    // starts the refinement at 438.
    const double found = refineRawPeriod<C> (bestLag * decimation, false);

    // A multiple of a strong track that is no more convincing is the same note.
    const int multiple = rounded (found / tracked);
    if (multiple >= 2 && strong && std::abs (found - multiple * tracked) <= 0.01 * found
        && refineConfidence <= trackedConfidence + 0.005)
    {
        candidatePeriod = period = tracked;
        locked = true;
        trackHold = 0;
        weakHoldCount = 0;
        return;
    }

    // Two estimates in a row must agree within 1.5 ms before the period is taken.
    weakHoldCount = 0;
    if (std::abs (found - candidatePeriod) < 0.0015 * sampleRate)
    {
        // A low-band attack sets stableCount to 0 but leaves candidatePeriod, so a find that
        // agrees with the old candidate still needs a second one. Until then period keeps its
        // present value.
        if (stableCount++ >= 1)
        {
            period = candidatePeriod = found;
            locked = true;
        }
        else
        {
            locked = false;
        }
    }
    else
    {
        candidatePeriod = found;
        stableCount = 1;
        locked = false;
    }
}

// Refines a lag given in full-rate samples to a fraction of a sample and leaves the quality in
// refineConfidence and edgeHit. It compares points decimation samples apart but shifts them by
// single samples, so it gains resolution without a longer sum.
template <int C> double PeriodicCore::refineRawPeriod (double lag, bool tracking) noexcept
{
    const std::vector<float>* rings[2] { &ring0, &ring1 };
    std::uint64_t positions[correlationLength];
    double reference[C][correlationLength];
    double energy0 = 0.0;
    for (int i = 0; i < correlationLength; ++i)
    {
        // The slot at writeIndex counts as the newest sample. Unsigned wrap and the mask carry
        // older positions round the ring.
        positions[i] =
            (writeIndex - static_cast<std::uint64_t> (i) * static_cast<std::uint64_t> (decimation)) & ringMask;
        for (int c = 0; c < C; ++c)
        {
            reference[c][i] = (*rings[c])[positions[i]];
            energy0 += reference[c][i] * reference[c][i];
        }
    }
    if (energy0 < 1e-12)
        return lag;

    const long centre = std::lround (lag);
    // The cache covers decimation lags either side of centre and one more at each end for the
    // interpolation. With centre 438 and decimation 12 it runs from 425 to 451, which is 27 slots.
    const long first = centre - decimation - 1;
    double cache[2 * largestDecimation + 3];
    bool known[2 * largestDecimation + 3] {};
    const auto score = [&] (long k)
    {
        const auto slot = static_cast<size_t> (k - first);
        if (! known[slot])
        {
            known[slot] = true;
            double dot = 0.0;
            double ek = 0.0;
            for (int c = 0; c < C; ++c)
            {
                const auto& ring = *rings[c];
                for (int i = 0; i < correlationLength; ++i)
                {
                    const double v = ring[(positions[i] - static_cast<std::uint64_t> (k)) & ringMask];
                    dot += reference[c][i] * v;
                    ek += v * v;
                }
            }
            cache[slot] = ek < 1e-12 ? -1.0 : dot / std::sqrt (energy0 * ek);
        }
        return cache[slot];
    };

    double best = score (centre);
    long bestK = centre;
    const auto longest = static_cast<long> (maxJump);
    const auto search = [&] (int radius)
    {
        for (long k = centre - radius; k <= centre + radius; ++k)
            if (k > 3 && k <= longest)
                if (const double s = score (k); s > best)
                {
                    best = s;
                    bestK = k;
                }
    };

    const int radius = tracking ? std::min (decimation, 2) : decimation;
    search (radius);
    // A tracked period that moved to the edge of the narrow search, or lost its match, gets the
    // full one.
    if (tracking && radius < decimation && (bestK <= centre - radius || bestK >= centre + radius || best < 0.92))
    {
        best = score (centre);
        bestK = centre;
        search (decimation);
    }

    const double c = score (bestK - 1);
    const double m = score (bestK + 1);
    const double d = c - 2.0 * best + m;
    const double delta = d < -1e-8 ? std::clamp ((c - m) * 0.5 / d, -0.5, 0.5) : 0.0;
    // Height of the fitted parabola at its top. For 0.90, 0.98 and 0.94 it is about 0.982,
    // slightly above the best sampled score.
    refineConfidence = best - 0.25 * (c - m) * delta;
    // Measured against the full radius, so a hit means the peak may lie beyond the range searched;
    // estimatePeriod then does not count the track as held.
    edgeHit = bestK >= centre + decimation || bestK <= centre - decimation;
    return static_cast<double> (bestK) + delta;
}

double PeriodicCore::correlationDot (const double* a, const double* b) noexcept
{
    // Four partial sums let the loop run in parallel lanes.
    double sums[4] {};
    // Steps by four without a remainder loop, so correlationLength must stay a multiple of four.
    for (int i = 0; i < correlationLength; i += 4)
        for (int lane = 0; lane < 4; ++lane)
            sums[lane] += a[i + lane] * b[i + lane];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// The templates are defined in this source file, so other files can link just the mono and stereo
// versions instantiated here.
template void PeriodicCore::analyse<1> (float, float) noexcept;
template void PeriodicCore::analyse<2> (float, float) noexcept;
template void PeriodicCore::estimatePeriod<1>() noexcept;
template void PeriodicCore::estimatePeriod<2>() noexcept;
template double PeriodicCore::refineRawPeriod<1> (double, bool) noexcept;
template double PeriodicCore::refineRawPeriod<2> (double, bool) noexcept;
} // namespace dunmor::pitch::detail
