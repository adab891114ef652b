// The resynthesis half of the periodic core: two read heads over the history, spliced by the
// tracked period and at attacks.
#include "pitch/PeriodicCore.h"

#include <algorithm>
#include <cmath>

namespace dunmor::pitch::detail
{
double PeriodicCore::distance (int head) const noexcept
{
    const double d = static_cast<double> (writeIndex) - readPosition[head];
    return d < 0.0 ? d + static_cast<double> (ringMask + 1) : d;
}

double PeriodicCore::wrap (double position) const noexcept
{
    const auto size = static_cast<double> (ringMask + 1);
    if (position < 0.0)
        return position + size;
    if (position >= size)
        return position - size;
    return position;
}

float PeriodicCore::read (const std::vector<float>& ring, std::uint64_t mask, double position) noexcept
{
    const auto i = static_cast<std::uint64_t> (position);
    const auto f = static_cast<float> (position - static_cast<double> (i));
    const float a = ring[i & mask];
    const float b = ring[(i + 1) & mask];
    return a + (b - a) * f;
}

template <int C> Frame PeriodicCore::step (Frame input, int semitones) noexcept
{
    // A change of shift waits for the running crossfade to end.
    if (semitones != appliedSemitones && ! crossfading)
    {
        appliedSemitones = semitones;
        ratio = ratioTable[static_cast<size_t> (semitones + 12)];
    }

    // A bad sample would stay in the analysis filters for good; it is heard as silence instead.
    const float x0 = std::isfinite (input.first) ? input.first : 0.0f;
    const float x1 = C == 2 && std::isfinite (input.second) ? input.second : 0.0f;
    ring0[writeIndex] = x0;
    if constexpr (C == 2)
        ring1[writeIndex] = x1;

    analyse<C> (x0, x1);

    if (spliceRequest && ratio == 1.0)
        spliceRequest = false;

    if (headsPending)
    {
        readPosition[0] = readPosition[1] = wrap (static_cast<double> (writeIndex) - guard - defaultPeriod);
        headsPending = false;
    }

    const double speedGap = 1.0 - ratio;
    const double fade = crossfadeLength;
    const int other = 1 - activeHead;

    // Attack splice: place the other head so that it reaches the attack a fixed 8.5 ms after it
    // happened, once the crossfade is over.
    if (! crossfading && spliceRequest)
    {
        const double settle = 0.0085 * sampleRate;
        const double age = spliceAge;
        const double heard = distance (activeHead);
        const bool passed = markCount >= 2 && age >= heard;
        const bool worth = ratio < 1.0 ? ! passed : ! (passed || heard - age <= (fade - 1.0) * ratio + 1.0);
        if (worth && settle - age > fade)
        {
            const double target = age * speedGap + ratio * settle;
            if (std::min (speedGap, 0.0) * fade + target >= guard)
            {
                readPosition[other] = wrap (static_cast<double> (writeIndex) - target);
                crossfading = true;
                crossfadePosition = 0;
            }
        }
        spliceRequest = false;
    }

    Frame output;
    if (! crossfading)
    {
        // Period splice: before the heard head runs into the newest input (shifting up) or too far
        // behind it (shifting down), the other head takes over one period further or nearer.
        const double heard = distance (activeHead);
        const double minimumJump = 0.002 * sampleRate;
        const double jump = period < minimumJump ? minimumJump : std::min (maxJump, period);
        const bool close = ratio > 1.0 && heard <= guard - fade * speedGap;
        const bool far = ratio < 1.0 && heard >= guard + jump;
        if (close)
        {
            double next = heard + jump;
            const auto sinceMark = static_cast<double> (sampleCount - lastMarkPosition);
            // Jumping back by less than a period keeps the last attack from being heard twice.
            if (markCount != 0 && sinceMark >= heard)
                next = std::min (std::max (sinceMark - 0.006 * sampleRate, heard - fade * speedGap), heard + jump);
            readPosition[other] = wrap (static_cast<double> (writeIndex) - next);
            crossfading = true;
            crossfadePosition = 0;
        }
        else if (far)
        {
            readPosition[other] = wrap (static_cast<double> (writeIndex) - (heard - jump));
            crossfading = true;
            crossfadePosition = 0;
        }
        else
        {
            output.first = read (ring0, ringMask, readPosition[activeHead]);
            if constexpr (C == 2)
                output.second = read (ring1, ringMask, readPosition[activeHead]);
        }
    }

    if (crossfading)
    {
        const float g = crossfadeCurve[static_cast<size_t> (crossfadePosition)];
        const double from = readPosition[activeHead];
        const double to = readPosition[other];
        const float a0 = read (ring0, ringMask, from);
        output.first = a0 + (read (ring0, ringMask, to) - a0) * g;
        if constexpr (C == 2)
        {
            const float a1 = read (ring1, ringMask, from);
            output.second = a1 + (read (ring1, ringMask, to) - a1) * g;
        }
    }

    readPosition[activeHead] = wrap (readPosition[activeHead] + ratio);
    if (crossfading)
    {
        readPosition[other] = wrap (readPosition[other] + ratio);
        if (++crossfadePosition == crossfadeLength)
        {
            activeHead = other;
            crossfading = false;
            crossfadePosition = 0;
        }
    }

    writeIndex = (writeIndex + 1) & ringMask;
    if (spliceRequest)
        ++spliceAge;
    ++sampleCount;
    return output;
}

namespace
{
template <int C> void shiftBlock (PeriodicCore& core, float* first, float* second, int n, int semitones) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const Frame y =
            core.step<C> ({ first != nullptr ? first[i] : 0.0f, second != nullptr ? second[i] : 0.0f }, semitones);
        if (first != nullptr)
            first[i] = y.first;
        if (second != nullptr)
            second[i] = y.second;
    }
}
} // namespace

void PeriodicCore::shiftInPlace (float* first, float* second, int n, int semitones) noexcept
{
    if (channels == 2)
        shiftBlock<2> (*this, first, second, n, semitones);
    else
        shiftBlock<1> (*this, first, second, n, semitones);
}

template Frame PeriodicCore::step<1> (Frame, int) noexcept;
template Frame PeriodicCore::step<2> (Frame, int) noexcept;
} // namespace dunmor::pitch::detail
