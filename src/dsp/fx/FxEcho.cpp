/*
 * Each channel has a circular delay line that is read, filtered, optionally degraded, and fed back
 * through a saturator and a DC blocker together with the new input. Both lines share one write
 * position and one read distance, so the channels stay in step while ping-pong exchanges their
 * feedback. process() picks up the settings once per span and smooths them per sample, adding the
 * repeats to an untouched dry signal. prepare() sizes the lines and must run first; reset() and a
 * non-finite result both clear them.
 */
#include "dsp/fx/FxEcho.h"

#include <algorithm>

namespace grisal::dsp
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double butterworthQ = 0.7071;

float fadeTowards (float from, float to, float amount) noexcept
{
    return from + amount * (to - from);
}
} // namespace

const char* FxEcho::divisionName (int index) noexcept
{
    // The order must match divisionBeats entry for entry: index 13 is "1/4" here and 1 beat there,
    // index 11 is "1/4T" and 2/3 of a beat.
    static constexpr std::array<const char*, 21> names { "1/64T", "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D",
                                                         "1/16",  "1/8T", "1/16D", "1/8",   "1/4T", "1/8D",  "1/4",
                                                         "1/2T",  "1/4D", "1/2",   "1/1T",  "1/2D", "1/1",   "1/1D" };
    return names[static_cast<size_t> (juce::jlimit (0, 20, index))];
}

void FxEcho::prepare (double newSampleRate, int maxBlock)
{
    juce::ignoreUnused (maxBlock);
    rate = newSampleRate;
    // At 48 kHz this is 288008 samples. The extra 8 leave room for the read limit of length - 4 in
    // process().
    length = static_cast<int> (6.0 * rate) + 8;

    // Puts the blocker's corner near 5 Hz; at 48 kHz the pole is about 0.99935.
    const auto pole = static_cast<float> (juce::jlimit (0.9, 0.99999, 1.0 - twoPi * 5.0 / rate));
    const auto lofi = BiquadCoefficients::lowPass (std::fmin (0.49 * rate, 2350.0), butterworthQ, rate);
    for (auto& channel : channels)
    {
        channel.line.assign (static_cast<size_t> (length), 0.0f);
        channel.dcBlocker.pole = pole;
        channel.lofiLowPass.c = lofi;
    }

    delaySmoother.setTime (0.090, rate);
    wetSmoother.setTime (0.015, rate);
    feedbackSmoother.setTime (0.025, rate);
    fadeSmoother.setTime (0.008, rate);
    pingPongSmoother.setTime (0.020, rate);
    widthSmoother.setTime (0.020, rate);
    modulationSmoother.setTime (0.020, rate);
    lofiSmoother.setTime (0.015, rate);

    // An impossible tone value forces the redesign: the filters depend on the new rate even if the
    // tone was already 0.5.
    lastTone = -1.0f;
    updateTone (0.5f);
    reset();
}

void FxEcho::reset() noexcept
{
    clearState();
    delaySmoother.target = delay;
    delaySmoother.snap();
    widthSmoother.target = width;
    widthSmoother.snap();
    // Wet level, feedback and fade rise from silence after a reset, whereas delay and width were
    // snapped above so that the read position does not sweep.
    wetSmoother.current = feedbackSmoother.current = fadeSmoother.current = 0.0f;
    modulationSmoother.current = lofiSmoother.current = 0.0f;
    // Makes the next setPingPongTarget() count as the first one, which is taken without a glide.
    pingPongGoal.assigned = false;
}

void FxEcho::clearState() noexcept
{
    for (auto& channel : channels)
    {
        std::fill (channel.line.begin(), channel.line.end(), 0.0f);
        channel.highPass.reset();
        channel.lowPass.reset();
        channel.lofiLowPass.reset();
        channel.saturator.reset();
        channel.dcBlocker.reset();
    }
    writePosition = 0;
    phase = 0.0;
}

void FxEcho::updateTone (float tone) noexcept
{
    if (std::abs (tone - lastTone) < 1e-4f)
        return;
    lastTone = tone;
    const double t = tone;
    // Tone 0 gives 100 Hz and 1450 Hz, tone 1 gives 250 Hz and 17400 Hz, the latter capped at 0.45
    // of the sample rate. The tone must not be negative, since a fractional power of it would be
    // NaN.
    const double highPassHz = std::fmax (100.0 * std::pow (2.5, std::pow (t, 1.6)), 5.0);
    const double lowPassHz = std::fmax (std::fmin (1450.0 * std::pow (12.0, std::pow (t, 1.1)), 0.45 * rate), 10.0);
    const auto highPass = BiquadCoefficients::highPass (highPassHz, butterworthQ, rate);
    const auto lowPass = BiquadCoefficients::lowPass (lowPassHz, butterworthQ, rate);
    for (auto& channel : channels)
    {
        channel.highPass.c = highPass;
        channel.lowPass.c = lowPass;
    }
}

void FxEcho::setPingPongTarget (float target) noexcept
{
    pingPongGoal.assign (target, pingPongSmoother);
}

void FxEcho::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    const int numChannels = juce::jmin (buffer.getNumChannels(), 2);
    fadeSmoother.target = enabled ? 1.0f : 0.0f;
    if (n == 0 || numChannels == 0 || (! enabled && fadeSmoother.current <= 1e-5f))
        return;

    const bool twoChannels = numChannels == 2;
    delaySmoother.target = delay;
    wetSmoother.target = mix;
    feedbackSmoother.target = feedback;
    // Mono has no second line to bounce to, so ping-pong glides to 0. Likewise a width of 0
    // outside stereo mode folds both taps to their middle.
    pingPongSmoother.target = twoChannels ? pingPongGoal.value : 0.0f;
    widthSmoother.target = stereo ? width : 0.0f;
    modulationSmoother.target = modulation ? 1.0f : 0.0f;
    lofiSmoother.target = lofi ? 1.0f : 0.0f;

    float* left = buffer.getWritePointer (0);
    float* right = twoChannels ? buffer.getWritePointer (1) : nullptr;
    // The modulation is a 0.85 Hz sine that moves the read point by up to 1.65 ms either way, 79.2
    // samples at 48 kHz.
    const double phaseStep = twoPi * 0.85 / rate;
    const auto modulationDepth = static_cast<float> (0.00165 * rate);
    const auto longestDelay = static_cast<float> (length - 4);
    // Catches a non-finite value anywhere in the loop: the lines are cleared after the span.
    float health = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        const float modulationAmount = modulationSmoother.next();
        const float lofiAmount = lofiSmoother.next();
        const float offset =
            modulationAmount > 0.0f ? modulationAmount * static_cast<float> (std::sin (phase)) * modulationDepth : 0.0f;
        const float fade = fadeSmoother.next();
        const float wet = wetSmoother.next();
        const float g = feedbackSmoother.next();
        const float delayNow = delaySmoother.next();
        phase += phaseStep;
        const float p = pingPongSmoother.next();
        const float w = widthSmoother.next();

        const float xL = left[i];
        const float xR = twoChannels ? right[i] : 0.0f;

        // The lower limit matters when modulation meets a short delay: 50 samples with an offset
        // of -79.2 would otherwise read ahead of the write position.
        const float d = juce::jlimit (2.0f, longestDelay, offset + delayNow);
        const DelayTap reach (writePosition, d, length);

        std::array<float, 2> tap {};
        for (int c = 0; c < numChannels; ++c)
        {
            auto& channel = channels[static_cast<size_t> (c)];
            // Reading comes before this sample's write, so the tap holds only earlier samples.
            const float y = reach.read (channel.line.data());
            const float l = channel.lowPass.process (channel.highPass.process (y));
            // Ping-pong sends the right side past its tone filters: the cross-fed repeat was
            // filtered on the left already.
            tap[static_cast<size_t> (c)] = c == 0 ? l : fadeTowards (l, y, p);
            if (lofiAmount > 0.0f)
            {
                // The divisor is 2048 * 1.45, which undoes the drive for small signals while peaks
                // flatten near 0.69. A filtered 0.5 becomes 1270 / 2969.6, about 0.428.
                const float q =
                    std::round (2048.0f
                                * std::tanh (1.45f * channel.lofiLowPass.process (tap[static_cast<size_t> (c)])))
                    / 2969.6f;
                tap[static_cast<size_t> (c)] = fadeTowards (tap[static_cast<size_t> (c)], q, lofiAmount);
            }
        }

        const float mid = 0.5f * (xL + xR);
        // In stereo mode, full ping-pong sends the mono sum into the left line alone, so the first
        // repeat is on the left; at p = 0 each side feeds its own line.
        std::array<float, 2> dry {}, feed {};
        if (twoChannels)
        {
            if (stereo)
            {
                dry[0] = fadeTowards (xL, mid, p);
                dry[1] = (1.0f - p) * xR;
            }
            else
            {
                dry[0] = dry[1] = mid;
            }
            // The left-to-right cross-feed is not scaled by g: one round trip has gain g.
            feed[0] = fadeTowards (g * tap[0], g * tap[1], p);
            // With p = 1 and g = 0.5, a left tap of 0.4 enters the right line as 0.4, and a right
            // tap of 0.4 returns to the left as 0.2.
            feed[1] = fadeTowards (g * tap[1], tap[0], p);
        }
        else
        {
            dry[0] = xL;
            feed[0] = g * tap[0];
        }

        for (int c = 0; c < numChannels; ++c)
        {
            auto& channel = channels[static_cast<size_t> (c)];
            // 2 tanh (v / 2): unity slope for small repeats, never beyond +-2.
            const float saturated = 2.0f * channel.saturator.process (0.5f * feed[static_cast<size_t> (c)]);
            // Sits inside the loop so that an offset cannot build up from repeat to repeat. The
            // dry input joins after the saturator, so only the fed-back part is shaped by it.
            const float blocked = channel.dcBlocker.process (saturated);
            channel.line[static_cast<size_t> (writePosition)] = flushTiny (dry[static_cast<size_t> (c)] + blocked);
        }
        // Advances only after both channels have written, because they share this position.
        if (++writePosition >= length)
            writePosition = 0;

        if (twoChannels)
        {
            // Width scales each tap's distance from their middle: taps of 0.6 and 0.2 at w = 0.5
            // give 0.5 and 0.3.
            const float tapMid = 0.5f * (tap[0] + tap[1]);
            const float wetL = tapMid + w * (tap[0] - tapMid);
            const float wetR = tapMid + w * (tap[1] - tapMid);
            // The fade scales only the repeats, so switching the echo on or off leaves the dry
            // level alone.
            left[i] = xL + fade * wet * wetL;
            right[i] = xR + fade * wet * wetR;
        }
        else
        {
            left[i] = xL + fade * wet * tap[0];
        }
        health += tap[0] + tap[1];

        // One subtraction is enough, as a step is a tiny part of a turn at audio rates. The phase
        // advances even with modulation off.
        if (phase >= twoPi)
            phase -= twoPi;
    }

    // A bad value in the feedback path would keep circulating, so lines and filters are emptied
    // together, while the smoothers keep their values.
    if (! std::isfinite (health))
        clearState();
}
} // namespace grisal::dsp
