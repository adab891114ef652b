/*
 * Feeds a mono sum of the input to eight delay lines that feed one another, and adds two mixes of
 * their outputs to the dry signal. The feed passes a high-pass, a pre-delay and diffusers in
 * series; the mixes pass tone filters, a reversing buffer and a darkening filter. Shimmer is a
 * second, slower loop, pitch-shifted after each chunk and returned through a ring. prepare must
 * run first, since the setters and process rely on the rate and buffer sizes it sets.
 */
#include "dsp/fx/FxChamber.h"

#include <algorithm>
#include <cmath>

namespace grisal::dsp
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double butterworthQ = 0.7071;

struct TypeShape
{
    float size, preDelayMs, highDecaySeconds, decayScale;
};

// The row number is the type index, which typeName and setParams clamp to 0..3: a new row needs
// both limits and the names changed too.
constexpr std::array<TypeShape, 4> typeShapes { {
    { 0.45f, 0.5f, 5.0f, 0.45f },  // room
    { 0.75f, 0.5f, 12.0f, 0.85f }, // plate
    { 1.0f, 10.0f, 7.7f, 1.0f },   // hall
    { 0.35f, 0.5f, 4.0f, 0.6f },   // spring
} };

// Mutually prime-ish lengths in ms at size 1, so the echoes of the lines never line up.
constexpr std::array<double, 8> lineMs { 31.7, 37.9, 43.3, 50.9, 59.3, 67.1, 79.7, 97.3 };
constexpr std::array<double, 4> diffuserMs { 4.71, 6.37, 9.13, 12.71 };
// The sign each line's input takes, so the injected sum does not favour one mode.
constexpr std::array<float, 8> inputSigns { 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, -1.0f };

// Below 1, so the feedback inside each diffuser dies away.
constexpr float diffusion = 0.62f;
constexpr float crossFeed = 0.127f;
constexpr float shimmerReturn = 0.18f;

} // namespace

void FxChamber::DelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writePosition = 0;
}

const char* FxChamber::typeName (int index) noexcept
{
    static constexpr std::array<const char*, 4> names { "ROOM", "PLATE", "HALL", "SPRING" };
    return names[static_cast<size_t> (juce::jlimit (0, 3, index))];
}

// Buffers get room for every type, so a later change of type allocates nothing. setType must
// follow them because it limits lengths by their sizes, and reset comes last because the shimmer
// loop asks the prepared voice for its latency.
void FxChamber::prepare (double newSampleRate, int newMaxBlock)
{
    rate = newSampleRate;
    maxBlock = juce::jmax (newMaxBlock, 1);

    for (auto& line : lines)
        line.buffer.assign (static_cast<size_t> (static_cast<int> (0.25 * rate) + 8), 0.0f);
    for (auto& diffuser : diffusers)
        diffuser.buffer.assign (static_cast<size_t> (static_cast<int> (0.03 * rate) + 4), 0.0f);
    preDelayLine.buffer.assign (static_cast<size_t> (static_cast<unsigned> (0.12 * rate) + 4), 0.0f);

    inputHighPass.c = BiquadCoefficients::highPass (100.0, butterworthQ, rate);
    shimmerHighPass.c = BiquadCoefficients::highPass (180.0, butterworthQ, rate);
    shimmerLowPass.c = BiquadCoefficients::lowPass (9000.0, butterworthQ, rate);
    const auto pole = static_cast<float> (juce::jlimit (0.9, 0.99999, 1.0 - twoPi * 5.0 / rate));

    int half = static_cast<int> (std::lround (0.15 * rate));
    if (half < 3)
        half = 2;
    // An even length puts the second read head exactly half a window away. At 48 kHz half is 7200
    // and the window 14400 samples, 0.3 s.
    reverseLength = 2 * half;
    reverseWindow.resize (static_cast<size_t> (reverseLength));
    // Entries half a window apart add up to 1, so one entry is enough to cross-fade two heads.
    for (int j = 0; j < reverseLength; ++j)
        reverseWindow[static_cast<size_t> (j)] =
            static_cast<float> (0.5 - 0.5 * std::cos (twoPi * j / static_cast<double> (reverseLength)));

    for (auto& side : sides)
    {
        side.lowPass.setFrequency (3200.0, rate);
        side.dcBlocker.pole = pole;
        side.reverseBuffer.assign (static_cast<size_t> (2 * reverseLength + 1), 0.0f);
    }
    darkCoefficient = OnePoleLowPass::coefficientFor (2100.0, rate);

    voice.setSemitones (12);
    voice.prepare (rate, maxBlock, 1);
    shimmerWork.assign (static_cast<size_t> (maxBlock), 0.0f);
    shimmerRing.assign (static_cast<size_t> (static_cast<int> (0.6 * rate) + 4 * maxBlock + 16), 0.0f);

    fade.setTime (0.008, rate);
    blend.setTime (0.015, rate);
    stereo.setTime (0.020, rate);
    shimmerAmount.setTime (0.030, rate);
    darkAmount.setTime (0.020, rate);
    reverseAmount.setTime (0.030, rate);

    lastTone = -1.0f;
    setType (plate);
    designTone (0.5f);
    reset();
}

// The switch amounts jump to their settings, while blend and fade start at 0 so the wet signal
// rises from nothing. Dropping the assigned flag makes the next stereo target take effect without
// a glide.
void FxChamber::reset() noexcept
{
    clearState();
    darkAmount.target = dark ? 1.0f : 0.0f;
    darkAmount.snap();
    reverseAmount.target = reverse ? 1.0f : 0.0f;
    reverseAmount.snap();
    shimmerAmount.target = shimmer;
    shimmerAmount.snap();
    blend.current = 0.0f;
    fade.current = 0.0f;
    stereoGoal.assigned = false;
}

// Clears audio memory only: lengths, gains, coefficients and glides stay, so process can call it
// mid-stream without the switches jumping.
void FxChamber::clearState() noexcept
{
    for (auto& line : lines)
    {
        line.clear();
        line.dampingState = 0.0f;
    }
    for (auto& diffuser : diffusers)
        diffuser.clear();
    preDelayLine.clear();
    inputHighPass.reset();
    for (auto& side : sides)
    {
        side.tone.reset();
        side.lowPass.reset();
        side.dcBlocker.reset();
        std::fill (side.reverseBuffer.begin(), side.reverseBuffer.end(), 0.0f);
        side.darkState = 0.0f;
    }
    reverseWrite = 0;
    reverseIndex = 0;
    phase = 0.0;
    resetShimmerPath();
}

// The type is settled first because its scale enters the decay. Decay and tone are compared with
// the values last applied, so a slow drift still adds up to an update.
void FxChamber::setParams (float decay, float tone, float newBlend, int newType) noexcept
{
    const int clampedType = juce::jlimit (0, 3, newType);
    if (clampedType != type)
        setType (clampedType);

    // Runs from 0.25 to 10 s before the type's scale; the next step stretches long decays more.
    // For the hall 10 s becomes (0.1 + 1) x 10 = 11 s, while 0.25 s barely moves.
    float d =
        std::pow (40.0f, juce::jlimit (0.0f, 1.0f, decay)) * 0.25f * typeShapes[static_cast<size_t> (type)].decayScale;
    d = (0.01f * d + 1.0f) * d;
    if (std::abs (d - decaySeconds) > 1e-4f)
    {
        decaySeconds = d;
        updateGains();
    }

    // The wet level is full from three quarters of the knob on: 0.3 gives 0.4, and 0.75 and 0.9
    // both give 1.
    blend.target = juce::jmin (juce::jlimit (0.0f, 1.0f, newBlend) / 0.75f, 1.0f);

    if (const float t = juce::jlimit (0.0f, 1.0f, tone); std::abs (t - lastTone) >= 1e-4f)
        designTone (t);
}

void FxChamber::setType (int newType) noexcept
{
    type = newType;
    if (type >= 0 && type < static_cast<int> (typeShapes.size()))
    {
        const auto& shape = typeShapes[static_cast<size_t> (type)];
        size = shape.size;
        preDelayMs = shape.preDelayMs;
        highDecaySeconds = shape.highDecaySeconds;
    }

    const double perMs = rate / 1000.0;
    for (size_t j = 0; j < lines.size(); ++j)
    {
        const int capacity = static_cast<int> (lines[j].buffer.size());
        // Leaves over a millisecond spare, since a modulated line is read up to 0.6 ms beyond its
        // length. At 48 kHz the capacity is 12008 and the limit 11952.
        const int longest = capacity - static_cast<int> (perMs) - 8;
        lines[j].length = juce::jmin (juce::jmax (static_cast<int> (lineMs[j] * perMs * size), 8), longest);
    }
    for (size_t j = 0; j < diffusers.size(); ++j)
    {
        const int capacity = static_cast<int> (diffusers[j].buffer.size());
        diffusers[j].length =
            juce::jmin (juce::jmax (static_cast<int> (diffuserMs[j] * perMs * (0.6 + 0.4 * size)), 1), capacity - 2);
    }
    wetGain = 0.353f;
    // Must follow the new lengths, because each line's loss per pass depends on them.
    updateGains();
}

void FxChamber::updateGains() noexcept
{
    const double rt = std::fmax ((1.0 + 0.45 * static_cast<double> (shimmer)) * decaySeconds, 0.05);
    const double highT = std::fmax (static_cast<double> (highDecaySeconds), 0.1);
    const double reference = std::fmin (0.4 * rate, 8000.0);
    const double c = std::cos (twoPi * reference / rate);
    // Combines the two times like parallel resistors, so the highs die sooner than the lows: 2 s
    // with 7.7 s gives about 1.59 s.
    const double rtHigh = rt / (rt / highT + 1.0);
    for (auto& line : lines)
    {
        const double samples = line.length;
        // Spreads 60 dB of loss over rt. A line of 1521 samples at 48 kHz with rt 2 s gets
        // 10^-0.0475, about 0.896.
        line.gain = static_cast<float> (std::pow (10.0, -3.0 * samples / (rate * rt)));
        // The one-pole pole whose response at the reference, relative to DC, is the extra loss
        // the high frequencies take per pass.
        const double m = std::pow (10.0, -3.0 * samples / rate * (1.0 / rtHigh - 1.0 / rt));
        const double m2 = m * m;
        const double o = 1.0 - m2;
        double damping = 0.0;
        // Setting the one-pole's squared response at the reference to m2 gives o d^2 - 2 b d + o =
        // 0. The roots multiply to 1, so the smaller one is the stable pole. When o vanishes there
        // is nothing to damp, and dividing by it is avoided.
        if (o > 1e-9)
        {
            const double b = 1.0 - m2 * c;
            damping = (b - std::sqrt (std::fmax (b * b - o * o, 0.0))) / o;
        }
        line.damping = static_cast<float> (juce::jlimit (0.0, 0.99, damping));
    }
}

// Maps the knob linearly to 1..10 kHz, 0.5 giving 5.5 kHz, and stays below Nyquist at low rates.
// The filter memories carry on, so the tail is not cut.
void FxChamber::designTone (float tone) noexcept
{
    lastTone = tone;
    const double frequency = std::fmax (std::fmin (1000.0 + 9000.0 * tone, 0.45 * rate), 10.0);
    const auto coefficients = BiquadCoefficients::lowPass (frequency, butterworthQ, rate);
    for (auto& side : sides)
        side.tone.c = coefficients;
}

void FxChamber::setStereoTarget (float target) noexcept
{
    stereoGoal.assign (target, stereo);
}

// Starts the ring with `delay` samples of silence counted as filled. process takes one out per
// frame and feedShimmer puts as many back after the chunk, so `delay` is the loop's travel time
// whatever the chunk sizes.
void FxChamber::resetShimmerPath() noexcept
{
    std::fill (shimmerRing.begin(), shimmerRing.end(), 0.0f);
    const int ringLength = static_cast<int> (shimmerRing.size());
    if (ringLength > 0)
    {
        // The loop: one block of chunking, 0.2 s of travel and the voice's own delay beyond
        // what it reports.
        int delay = maxBlock + static_cast<int> (0.2 * rate);
        if (voice.isPrepared())
            delay += static_cast<int> (std::lround (0.005833 * rate)) - voice.getTransportLatencySamples();
        // A chunk is read in full before any of it is written back, so a fill below maxBlock could
        // run dry midway.
        delay = delay < maxBlock ? maxBlock : juce::jmin (delay, ringLength - 2 * maxBlock);
        ringRead = 0;
        ringWrite = delay % ringLength;
        ringFill = delay;
    }
    voice.reset();
    shimmerHighPass.reset();
    shimmerLowPass.reset();
    shimmerPathClear = true;
}

float FxChamber::nextShimmerSample() noexcept
{
    if (ringFill == 0)
        return 0.0f;
    const float sample = shimmerRing[static_cast<size_t> (ringRead)];
    if (++ringRead >= static_cast<int> (shimmerRing.size()))
        ringRead = 0;
    --ringFill;
    return sample;
}

// Expects the chunk's wet sum in shimmerWork. An unprepared voice still feeds zeros, because
// skipping the write would drain the ring.
void FxChamber::feedShimmer (int numSamples) noexcept
{
    float* work = shimmerWork.data();
    shimmerHighPass.process (work, numSamples);
    shimmerLowPass.process (work, numSamples);
    if (voice.isPrepared())
        voice.process (work, numSamples);
    else
        std::fill (work, work + numSamples, 0.0f);

    const int ringLength = static_cast<int> (shimmerRing.size());
    for (int i = 0; i < numSamples && ringFill < ringLength; ++i)
    {
        // Holds what goes round the loop within +-1, so repeated passes cannot build up without
        // limit.
        shimmerRing[static_cast<size_t> (ringWrite)] = flushTiny (std::tanh (work[i]));
        if (++ringWrite >= ringLength)
            ringWrite = 0;
        ++ringFill;
    }
    shimmerPathClear = false;
}

// Works in place on the first two channels and leaves others alone. Longer blocks are split
// because shimmerWork holds maxBlock samples.
void FxChamber::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    const int numChannels = juce::jmin (buffer.getNumChannels(), 2);
    fade.target = enabled ? 1.0f : 0.0f;
    if (n == 0 || numChannels == 0)
        return;
    if (! enabled && fade.current <= 1e-5f)
    {
        // Nothing of the loop may come back when the chamber is switched on again.
        if (shimmerActive && ! shimmerPathClear)
            resetShimmerPath();
        return;
    }

    const int preDelayCapacity = static_cast<int> (preDelayLine.buffer.size());
    const int preDelay =
        juce::jlimit (1, preDelayCapacity - 2, static_cast<int> (preDelayMs * static_cast<float> (rate) / 1000.0f));

    // The loop runs on until its amount has glided down; clearing it at both edges keeps old sound
    // out of the next start.
    if (const bool wanted = shimmer > 1e-4f || shimmerAmount.current > 1e-4f; wanted != shimmerActive)
    {
        resetShimmerPath();
        shimmerActive = wanted;
    }

    shimmerAmount.target = shimmer;
    // With one channel the width goes to 0, so the output carries the mid of both sides.
    stereo.target = numChannels == 2 ? stereoGoal.value : 0.0f;
    darkAmount.target = dark ? 1.0f : 0.0f;
    reverseAmount.target = reverse ? 1.0f : 0.0f;

    float* left = buffer.getWritePointer (0);
    float* right = numChannels == 2 ? buffer.getWritePointer (1) : nullptr;
    const double phaseStep = twoPi * 0.7 / rate;
    const auto modulationDepth = static_cast<float> (0.0006 * rate);
    const int reverseCapacity = 2 * reverseLength + 1;
    const int halfWindow = reverseLength / 2;
    // Catches a non-finite value anywhere in the network: its state is cleared after the span.
    float health = 0.0f;

    for (int start = 0; start < n; start += maxBlock)
    {
        const int chunk = juce::jmin (maxBlock, n - start);
        for (int i = start; i < start + chunk; ++i)
        {
            const float f = fade.next();
            const float b = blend.next();
            const float shimmerNow = shimmerAmount.next();
            const float width = stereo.next();

            const float xL = left[i];
            const float xR = right != nullptr ? right[i] : xL;

            auto& pre = preDelayLine.buffer;
            pre[static_cast<size_t> (preDelayLine.writePosition)] =
                flushTiny (inputHighPass.process (0.5f * (xL + xR)));
            // Read before the write position moves on, so the delay counts from the sample just
            // stored: the hall's 10 ms is 480 samples at 48 kHz.
            float x =
                pre[static_cast<size_t> (positionBehind (preDelayLine.writePosition, preDelay, preDelayCapacity))];
            if (++preDelayLine.writePosition >= preDelayCapacity)
                preDelayLine.writePosition = 0;

            if (shimmerActive)
                x += shimmerNow * nextShimmerSample() * shimmerReturn;

            // All-pass sections: each smears the sound in time but keeps the level of every
            // frequency, which holds only while both uses of diffusion are equal.
            for (auto& diffuser : diffusers)
            {
                const int capacity = static_cast<int> (diffuser.buffer.size());
                const float z = diffuser.buffer[static_cast<size_t> (
                    positionBehind (diffuser.writePosition, diffuser.length, capacity))];
                const float v = x + diffusion * z;
                diffuser.buffer[static_cast<size_t> (diffuser.writePosition)] = flushTiny (v);
                if (++diffuser.writePosition >= capacity)
                    diffuser.writePosition = 0;
                x = z - diffusion * v;
            }

            phase += phaseStep;
            if (phase > twoPi)
                phase -= twoPi;

            std::array<float, numLines> r {};
            for (size_t j = 0; j < lines.size(); ++j)
            {
                const auto& line = lines[j];
                const int capacity = static_cast<int> (line.buffer.size());
                // These two lines sway by up to 0.6 ms, 28.8 samples at 48 kHz, so their delay is
                // fractional and needs the interpolating tap.
                if (j == 1 || j == 5)
                {
                    const double wobble = j == 1 ? std::sin (phase) : std::sin (1.37 * phase + 1.0);
                    const float d = static_cast<float> (line.length) + static_cast<float> (wobble) * modulationDepth;
                    r[j] = DelayTap (line.writePosition, d, capacity).read (line.buffer.data());
                }
                else
                {
                    r[j] =
                        line.buffer[static_cast<size_t> (positionBehind (line.writePosition, line.length, capacity))];
                }
            }

            float sum = 0.0f;
            for (const float value : r)
                sum += value;
            // Subtracting 2/8 of the sum from every output is a reflection, which keeps the total
            // energy: a lone 1 becomes 0.75 and seven times -0.25, whose squares add up to 1. All
            // loss therefore comes from gain and damping; another factor would upset the decay
            // times.
            const float u = 0.25f * sum;
            for (size_t j = 0; j < lines.size(); ++j)
            {
                auto& line = lines[j];
                const float v = (r[j] - u) * line.gain;
                // This low-pass has unity gain at DC, so line.gain alone sets the decay of the
                // lows.
                line.dampingState = flushTiny (v + line.damping * (line.dampingState - v));
                line.buffer[static_cast<size_t> (line.writePosition)] =
                    flushTiny (line.dampingState + inputSigns[j] * x);
                if (++line.writePosition >= static_cast<int> (line.buffer.size()))
                    line.writePosition = 0;
            }

            // r[2] enters the sides with opposite signs, r[5] with the same, and the others reach
            // one side each, so a mono feed comes out wide.
            const float tapL = 0.5f * (r[0] + r[2] - r[3] + r[5] + r[6]);
            const float tapR = 0.5f * (r[1] - r[2] + r[4] + r[5] + r[7]);
            if (shimmerActive)
                shimmerWork[static_cast<size_t> (i - start)] = 0.5f * (tapL + tapR);

            std::array<float, 2> value { tapL + crossFeed * tapR, tapR + crossFeed * tapL };
            // Advanced once per frame, outside the loop over the sides, so both share one value
            // and the glides keep their times.
            const float rho = reverseAmount.next();
            const float delta = darkAmount.next();
            const int k2 = (reverseIndex + halfWindow) % reverseLength;
            for (size_t s = 0; s < sides.size(); ++s)
            {
                auto& side = sides[s];
                float v = side.dcBlocker.process (side.lowPass.process (side.tone.process (value[s]))) * wetGain;

                // Recorded even with the reverse off, so switching it on finds past sound to play.
                side.reverseBuffer[static_cast<size_t> (reverseWrite)] = v;
                if (rho > 0.0f)
                {
                    // A head lies 2 index + 1 samples back. That grows by two per frame while
                    // writing advances by one, so it plays backwards. With a window of 14400 the
                    // heads start 14401 and 1 samples back.
                    const float a = side.reverseBuffer[static_cast<size_t> ((2 * reverseLength + reverseWrite - 2 * k2)
                                                                            % reverseCapacity)];
                    const float bHead = side.reverseBuffer[static_cast<size_t> (
                        (2 * reverseLength + reverseWrite - 2 * reverseIndex) % reverseCapacity)];
                    // Each head jumps when its index wraps to 0, exactly where its weight is 0, so
                    // the jump is not heard.
                    v += (a + (bHead - a) * reverseWindow[static_cast<size_t> (reverseIndex)] - v) * rho;
                }

                // Kept running with dark off, so fading it in starts from the current signal.
                side.darkState = flushTiny (side.darkState + (v - side.darkState) * darkCoefficient);
                value[s] = v + (side.darkState - v) * delta;
            }
            if (++reverseWrite >= reverseCapacity)
                reverseWrite = 0;
            if (++reverseIndex >= reverseLength)
                reverseIndex = 0;

            const float mid = 0.5f * (value[0] + value[1]);
            // The two dry terms add up to xL for any f, so only the wet part fades: f 0.5 with b
            // 0.4 adds a fifth of it.
            left[i] = xL * (1.0f - f) + f * (xL + b * (mid + width * (value[0] - mid)));
            if (right != nullptr)
                right[i] = xR * (1.0f - f) + f * (xR + b * (mid + width * (value[1] - mid)));
            // Infinities of opposite sign add up to not a number, so bad values cannot cancel out
            // of the sum.
            health += value[0] + value[1];
        }

        if (shimmerActive)
            feedShimmer (chunk);
    }

    if (! std::isfinite (health))
        clearState();
}
} // namespace grisal::dsp
