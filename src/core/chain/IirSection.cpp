/*
 * Filters a run of samples in place through a row of second-order sections in transposed direct
 * form II. The row is split into groups of up to four, and each group finishes the whole run
 * before the next one starts, which keeps the sections in order.
 */
#include "core/chain/IirSection.h"

namespace
{
template <int count> void processGroup (IirSection* const* sections, float* samples, int n) noexcept
{
    float b0[count], b1[count], b2[count], a1[count], a2[count], v1[count], v2[count];
    for (int k = 0; k < count; ++k)
    {
        // The five values are b0, b1, b2, a1, a2, already divided by a0, so a0 itself is not
        // stored.
        const float* c = sections[k]->coefficients->getRawCoefficients();
        b0[k] = c[0];
        b1[k] = c[1];
        b2[k] = c[2];
        a1[k] = c[3];
        a2[k] = c[4];
        v1[k] = sections[k]->s1;
        v2[k] = sections[k]->s2;
    }
    for (int i = 0; i < n; ++i)
    {
        float x = samples[i];
        for (int k = 0; k < count; ++k)
        {
            const float y = (x * b0[k]) + v1[k];
            // v1 needs the v2 of the previous sample, so it must be updated before v2.
            v1[k] = (x * b1[k]) - (y * a1[k]) + v2[k];
            v2[k] = (x * b2[k]) - (y * a2[k]);
            x = y;
        }
        samples[i] = x;
    }
    for (int k = 0; k < count; ++k)
    {
        juce::dsp::util::snapToZero (v1[k]);
        juce::dsp::util::snapToZero (v2[k]);
        sections[k]->s1 = v1[k];
        sections[k]->s2 = v2[k];
    }
}
} // namespace

void processCascade (IirSection* const* sections, int count, float* samples, int n) noexcept
{
    if (n <= 0)
        return;
    int k = 0;
    // Seven sections, for example, run as a group of four and then a group of three.
    for (; k + 4 <= count; k += 4)
        processGroup<4> (sections + k, samples, n);
    switch (count - k)
    {
        case 3:
            processGroup<3> (sections + k, samples, n);
            break;
        case 2:
            processGroup<2> (sections + k, samples, n);
            break;
        case 1:
            processGroup<1> (sections + k, samples, n);
            break;
        default:
            break;
    }
}
