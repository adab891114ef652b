/*
 * Turns recorded microphone responses into impulse responses shaped by mic type, position, angle,
 * distance and level. The constructor does the heavy work once: it maps FFT bins to the band grid,
 * decodes and transforms the recordings, and builds the output fade and the room spectrum. design
 * then takes magnitudes from micMagnitude and hands them, one mic at a time or two blended, to
 * minimumPhase, which derives a phase and returns to the time domain. The recorded phase is
 * dropped, so blended mics add by magnitude alone.
 */
#include "core/cabinet/CabMicIrDesigner.h"

#include "core/chain/DecibelGainCache.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

namespace zorvamp
{
namespace
{
using Complex = juce::dsp::Complex<float>;

// The band grid spans 20 Hz to about 19.7 kHz in 240 steps of equal ratio.
constexpr double bandSpan = 6.893333911895752;
// Decoded samples are copied into a transform buffer of fftSize entries, so a longer recording has
// to be cut to this.
constexpr int maxMicIrFrames = CabMicIrDesigner::fftSize;
constexpr int fadeStart = CabMicIrDesigner::irLength - 256;

constexpr int positionAboveRow = 6;
constexpr int positionBelowRow = 7;
constexpr int offAxisRow = 44;
constexpr float offAxisWeight = 0.65f;

// For the curves' offsets, which are shapes rather than levels and so have no silence floor.
float dbToGain (float dB) noexcept
{
    return std::pow (10.0f, dB * 0.05f);
}

// The first channel of a measured response, at most one transform long; silent when unreadable.
std::vector<float> decodeMicIr (const void* data, int size)
{
    // A failed decode leaves this single zero, whose all-zero spectrum later makes minimumPhase
    // write silence.
    std::vector<float> samples (1, 0.0f);
    if (data == nullptr || size <= 0)
        return samples;

    juce::WavAudioFormat wav;
    // The stream reads the caller's bytes without copying them, so they must outlive the reader.
    // The reader owns the stream, and the last argument deletes it if opening fails.
    const std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (data, static_cast<size_t> (size), false), true));
    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples < 1)
        return samples;

    const auto frames = static_cast<int> (std::min<juce::int64> (reader->lengthInSamples, maxMicIrFrames));
    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), frames);
    if (! reader->read (&buffer, 0, frames, 0, true, true))
        return samples;

    samples.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + frames);
    return samples;
}
} // namespace

// The curve, level, distance and correction tables may be null and are then skipped; the irs
// entries are always read.
CabMicIrDesigner::CabMicIrDesigner (const Sources& sources)
    : bandIndex (static_cast<size_t> (numBins)), bandFraction (static_cast<size_t> (numBins)),
      outputWindow (static_cast<size_t> (irLength)), roomSpectrum (static_cast<size_t> (fftSize))
{
    if (sources.responseLevels != nullptr)
        responseLevels = *sources.responseLevels;
    if (sources.responseCurves != nullptr)
    {
        positionCurves[0] = (*sources.responseCurves)[positionAboveRow];
        positionCurves[1] = (*sources.responseCurves)[positionBelowRow];
        for (size_t t = 0; t < offAxisCurves.size(); ++t)
            offAxisCurves[t] = (*sources.responseCurves)[offAxisRow + t];
    }
    if (sources.distances != nullptr)
        distances = *sources.distances;
    if (sources.distanceCurves != nullptr)
        distanceCurves = *sources.distanceCurves;

    for (int k = 0; k < numBins - 1; ++k)
    {
        // The 1 Hz minimum keeps the logarithm finite for bin 0.
        const double f = std::max (k * designRate / fftSize, 1.0);
        // At 200 Hz p is about 79.83, giving index 79 and fraction 0.83. Frequencies outside the
        // grid hold its end values, and the cap of 238 leaves room for index + 1, so p = 239
        // becomes index 238 with fraction 1.
        const double p = juce::jlimit (0.0, 239.0, 239.0 * std::log (f / 20.0) / bandSpan);
        const int index = std::min (static_cast<int> (p), 238);
        bandIndex[static_cast<size_t> (k)] = index;
        bandFraction[static_cast<size_t> (k)] = static_cast<float> (p - index);
    }
    bandIndex.back() = 238;
    bandFraction.back() = 1.0f;

    std::vector<Complex> time (static_cast<size_t> (fftSize));
    std::vector<Complex> spectrum (static_cast<size_t> (fftSize));
    for (int c = 0; c < numCabinets; ++c)
    {
        for (int t = 0; t < numTypes; ++t)
        {
            const auto& entry = sources.irs[static_cast<size_t> (numTypes * c + t)];
            const auto samples = decodeMicIr (entry.wavData, entry.wavSize);
            const float g = DecibelGainCache::toGain (entry.levelDb);

            // The buffer is reused, so the tail of a longer previous recording must be cleared
            // before a shorter one is copied in.
            std::fill (time.begin(), time.end(), Complex {});
            for (size_t n = 0; n < samples.size(); ++n)
                time[n] = Complex (g * samples[n], 0.0f);
            fft.perform (time.data(), spectrum.data(), false);

            auto& mag = micMagnitudes[static_cast<size_t> (c)][static_cast<size_t> (t)];
            mag.resize (static_cast<size_t> (numBins));
            // The input is real, so the upper half of the spectrum only mirrors these bins and
            // need not be stored.
            for (int k = 0; k < numBins; ++k)
            {
                const float corrDb = sources.correctionDb != nullptr
                                         ? bandValue ((*sources.correctionDb)[static_cast<size_t> (c)], k)
                                         : 0.0f;
                mag[static_cast<size_t> (k)] = std::abs (spectrum[static_cast<size_t> (k)]) * dbToGain (corrDb);
            }
        }
    }

    // A half cosine over the last 256 samples: 1 at fadeStart, 0.5 at fadeStart + 128 and almost 0
    // at the last sample, so the cut at irLength makes no step.
    for (int n = 0; n < irLength; ++n)
        outputWindow[static_cast<size_t> (n)] =
            n < fadeStart
                ? 1.0f
                : static_cast<float> (0.5 + 0.5 * std::cos ((n - fadeStart) * juce::MathConstants<double>::pi / 256.0));

    buildRoomSpectrum();
}

void CabMicIrDesigner::buildRoomSpectrum()
{
    // Five early reflections, 11 to 43 ms, band-limited to 140 Hz .. 3.8 kHz.
    std::vector<double> r (static_cast<size_t> (fftSize), 0.0);
    // Positions are sample counts and give the times above at 48 kHz: 528 / 48000 is 11 ms. The
    // filter coefficients below are likewise fixed to a sample rate.
    r[528] = 0.5;
    r[816] = 0.28;
    r[1104] = 0.14;
    r[1488] = 0.06;
    r[2064] = 0.02;

    std::vector<Complex> hp (static_cast<size_t> (fftSize));
    double lp = 0.0, lpPrevious = 0.0, hpState = 0.0;
    for (size_t n = 0; n < r.size(); ++n)
    {
        // The low-pass weights sum to 1, so it passes DC at unity. The high-pass then works on the
        // change in lp, which is why lpPrevious is updated only after hpState.
        lp = 0.3919017634645243 * r[n] + 0.6080982365354757 * lp;
        hpState = 0.9818409421220233 * (hpState + lp - lpPrevious);
        lpPrevious = lp;
        hp[n] = Complex (static_cast<float> (hpState), 0.0f);
    }
    fft.perform (hp.data(), roomSpectrum.data(), false);
}

float CabMicIrDesigner::roomAmountFor (float distance) noexcept
{
    // No room up to distance 50, then a smooth rise to 0.02 at 100. Distance 75 gives m = 0.5 and
    // an amount of 0.01.
    const float m = juce::jlimit (0.0f, 1.0f, (distance - 50.0f) / 50.0f);
    return (3.0f - 2.0f * m) * 0.02f * m * m;
}

CabMicIrDesigner::Magnitude CabMicIrDesigner::micMagnitude (int cabinet, int mic,
                                                            const CabMicResponse::Settings& s) const
{
    const auto m = static_cast<size_t> (juce::jlimit (0, 1, mic));
    const int t = juce::jlimit (0, numTypes - 1, s.type[m]);
    const float d = juce::jlimit (0.0f, 100.0f, s.distance[m]);
    // Picks the pair of distance curves to interpolate: d = 30 gives g = 3, entries 3 and 4. The
    // limits are literals while lo and hi come from the table, so the two must agree for the
    // fraction to stay within 0 to 1.
    const int g = d <= 5.0f ? 0 : d <= 12.5f ? 1 : d <= 25.0f ? 2 : d <= 50.0f ? 3 : d <= 75.0f ? 4 : 5;
    const float lo = distances[static_cast<size_t> (g)];
    const float hi = distances[static_cast<size_t> (g + 1)];
    const float distanceFraction = hi > lo ? (d - lo) / (hi - lo) : 1.0f;

    // Position 0.5 is neutral. Position 0.25 gives x = -0.5, so the "below" curve and level apply
    // at half strength.
    const float x = (s.position[m] - 0.5f) * 2.0f;
    const float a = std::min (std::abs (x), 1.0f);
    const auto& positionRow = positionCurves[x < 0.0f ? 1 : 0];
    const float positionLevel = responseLevels[x < 0.0f ? positionBelowRow : positionAboveRow];
    const auto& offAxisCurve = offAxisCurves[static_cast<size_t> (t)];

    float levelOffset = a > 0.0f ? a * positionLevel : 0.0f;
    if (s.offAxis[m])
        levelOffset += offAxisWeight * responseLevels[static_cast<size_t> (offAxisRow + t)];
    const float totalDb = levelOffset + s.level[m];
    // The mute tests the mic's own level, not totalDb, so a positive offset cannot make a muted
    // mic audible.
    const float v = s.level[m] <= -60.0f ? 0.0f : DecibelGainCache::toGain (totalDb);

    const auto& source =
        micMagnitudes[static_cast<size_t> (juce::jlimit (0, numCabinets - 1, cabinet))][static_cast<size_t> (t)];
    Magnitude mag (static_cast<size_t> (numBins));
    for (int k = 0; k < numBins; ++k)
    {
        // Shapes are summed in dB and converted once per bin, which equals multiplying their
        // gains.
        float shape = a * bandValue (positionRow, k);
        if (s.offAxis[m])
            shape += offAxisWeight * bandValue (offAxisCurve, k);
        // At exactly 0 no distance curve is applied, not even the first.
        if (d > 0.0f)
        {
            const float qLo = bandValue (distanceCurves[static_cast<size_t> (g)], k);
            const float qHi = bandValue (distanceCurves[static_cast<size_t> (g + 1)], k);
            shape += distanceFraction * (qHi - qLo) + qLo;
        }
        mag[static_cast<size_t> (k)] = dbToGain (shape) * source[static_cast<size_t> (k)] * v;
    }
    return mag;
}

// gain scales the direct sound per bin and room sets the reflections per bin; a null gain means 1,
// and a null room falls back to roomAmount. Both arrays need numBins entries.
void CabMicIrDesigner::minimumPhase (const Magnitude& mag, float* out, const float* gain, const float* room,
                                     float roomAmount) const
{
    const float maximum = mag.empty() ? 0.0f : *std::max_element (mag.begin(), mag.end());
    // Silence leaves here, since the floor below would be 0 and its logarithm infinite. The
    // negated test also catches a maximum that is NaN.
    if (mag.size() < static_cast<size_t> (numBins) || ! (maximum > 0.0f))
    {
        std::fill (out, out + irLength, 0.0f);
        return;
    }

    // Real cepstrum of the log magnitude, folded onto positive quefrencies: the causal
    // (minimum-phase) response with the same magnitude.
    const float floor = 0.000001f * maximum;
    std::vector<Complex> a (static_cast<size_t> (fftSize));
    std::vector<Complex> b (static_cast<size_t> (fftSize));
    for (int k = 0; k < numBins; ++k)
        a[static_cast<size_t> (k)] = Complex (std::log (std::max (floor, mag[static_cast<size_t> (k)])), 0.0f);
    // Mirroring makes the log spectrum even, so its inverse transform is real. Bin 0 and the last
    // bin have no partner.
    for (int k = 1; k < numBins - 1; ++k)
        a[static_cast<size_t> (fftSize - k)] = a[static_cast<size_t> (k)];
    fft.perform (a.data(), b.data(), true);

    const int half = fftSize / 2;
    a[0] = Complex (b[0].real(), 0.0f);
    // Doubling makes up for the upper half cleared below; entries 0 and half are their own mirror
    // images and stay single.
    for (int n = 1; n < half; ++n)
        a[static_cast<size_t> (n)] = Complex (2.0f * b[static_cast<size_t> (n)].real(), 0.0f);
    a[static_cast<size_t> (half)] = Complex (b[static_cast<size_t> (half)].real(), 0.0f);
    std::fill (a.begin() + half + 1, a.end(), Complex {});
    fft.perform (a.data(), b.data(), false);

    const bool withRoom = room != nullptr || roomAmount > 0.0f;
    for (int k = 0; k < fftSize; ++k)
    {
        const auto ku = static_cast<size_t> (k);
        const auto j = static_cast<size_t> (k <= half ? k : fftSize - k);
        // The folded cepstrum transforms to log magnitude in the real part and phase in the
        // imaginary part.
        auto h = std::polar (std::exp (b[ku].real()), b[ku].imag());
        if (withRoom)
        {
            const float g = gain != nullptr ? gain[j] : 1.0f;
            const float r = room != nullptr ? room[j] : roomAmount;
            // The room term multiplies the direct response, so the reflections carry the mic's
            // tone as well.
            h *= Complex (g, 0.0f) + r * roomSpectrum[ku];
        }
        else if (gain != nullptr)
        {
            h *= gain[j];
        }
        a[ku] = h;
    }
    fft.perform (a.data(), b.data(), true);

    for (int n = 0; n < irLength; ++n)
        out[n] = b[static_cast<size_t> (n)].real() * outputWindow[static_cast<size_t> (n)];
}

juce::AudioBuffer<float> CabMicIrDesigner::design (int cabinet, const CabMicResponse::Settings& s, bool stereoOutput,
                                                   bool withRoom) const
{
    juce::AudioBuffer<float> result (2, irLength);
    result.clear();
    cabinet = juce::jlimit (0, numCabinets - 1, cabinet);

    const auto m1 = micMagnitude (cabinet, 0, s);
    const float r1 = withRoom ? roomAmountFor (s.distance[0]) : 0.0f;
    const float r2 = withRoom && s.mic2Enabled ? roomAmountFor (s.distance[1]) : 0.0f;

    // In true stereo each mic keeps its own channel, room amount and polarity, and the copy of
    // channel 0 at the end is skipped.
    if (stereoOutput && s.stereo && s.mic2Enabled)
    {
        minimumPhase (m1, result.getWritePointer (0), nullptr, nullptr, r1);
        minimumPhase (micMagnitude (cabinet, 1, s), result.getWritePointer (1), nullptr, nullptr, r2);
        for (int ch = 0; ch < 2; ++ch)
            if (s.phase[static_cast<size_t> (ch)])
                result.applyGain (ch, 0, irLength, -1.0f);
        return result;
    }

    if (! s.mic2Enabled)
    {
        minimumPhase (m1, result.getWritePointer (0), nullptr, nullptr, r1);
        if (s.phase[0])
            result.applyGain (0, 0, irLength, -1.0f);
    }
    else
    {
        const auto m2 = micMagnitude (cabinet, 1, s);
        // A relative flip needs the per-bin gains below; when both mics are flipped the blend is
        // unchanged and is inverted as a whole afterwards.
        const bool opposite = s.phase[0] != s.phase[1];
        const float signA = opposite && s.phase[0] ? -1.0f : 1.0f;
        const float signB = opposite && s.phase[1] ? -1.0f : 1.0f;
        const bool withRoomArray = r1 > 0.0f || r2 > 0.0f;

        Magnitude blend (static_cast<size_t> (numBins));
        std::vector<float> gain (opposite ? static_cast<size_t> (numBins) : 0);
        std::vector<float> room (withRoomArray ? static_cast<size_t> (numBins) : 0);
        for (size_t k = 0; k < blend.size(); ++k)
        {
            const float a = m1[k], b = m2[k];
            const float sum = a + b;
            // With a = 0.6, b = 0.2 and the second mic flipped, blend is 0.4 and gain 0.5; their
            // product 0.2 is half the difference. The zero test avoids dividing by an empty bin.
            blend[k] = sum * 0.5f;
            // Opposite polarities play their difference, with the blend's phase.
            if (opposite)
                gain[k] = sum != 0.0f ? (signA * a + signB * b) / sum : 0.0f;
            // An average of the two room amounts weighted by signed magnitude: a = 0.6, b = 0.2,
            // r1 = 0.02 and r2 = 0 give 0.015.
            if (withRoomArray)
                room[k] = sum != 0.0f ? (signA * a * r1 + signB * b * r2) / sum : 0.0f;
        }

        minimumPhase (blend, result.getWritePointer (0), opposite ? gain.data() : nullptr,
                      withRoomArray ? room.data() : nullptr, 0.0f);
        // With opposite polarities the flip is already in signA and signB; inverting again would
        // undo it.
        if (! opposite && s.phase[0])
            result.applyGain (0, 0, irLength, -1.0f);
    }

    // The mono result fills both channels, so callers get two valid channels in every mode.
    result.copyFrom (1, 0, result, 0, 0, irLength);
    return result;
}
} // namespace zorvamp
