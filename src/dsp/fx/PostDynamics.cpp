/*
 * Two independent stages work in place on at most two channels. The low one adds a scaled copy of
 * its band-passed signal back to the input, sample by sample. The spectral one runs a bank of
 * peaking cuts over the audio and, after each 256 samples, measures a 2048-point spectrum, derives
 * a cut per band and redesigns the filters for the samples that follow. prepare has to run before
 * either, because coefficients, window and bin ranges depend on the sample rate. The readouts are
 * stored relaxed, so a reader gets whole values but no ordering between them.
 */
#include "dsp/fx/PostDynamics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace grisal::dsp
{
namespace
{
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;
// |X|^2 of a full-scale sine under the 2048-point Hann window: (2048 / 4)^2.
constexpr double fullScalePower = 262144.0;
// 10^0.6: the shape of a narrow cut as the overlap check models it.
constexpr double shapeConstant = 3.9810717;

constexpr std::memory_order relaxed = std::memory_order_relaxed;
} // namespace

// Band 1 sits on 1000 Hz and the last one, band 25, on 1000 * 2^(24 / 6) = 16000 Hz.
double PostDynamics::bandCentre (int band) noexcept
{
    return 1000.0 * std::pow (2.0, (band - 1) / 6.0);
}

PostDynamics::PostDynamics() noexcept
{
    for (int i = 0; i < numBands; ++i)
    {
        bands[static_cast<size_t> (i)].centre = bandCentre (i);
        bandFrequencyReadout[static_cast<size_t> (i)].store (static_cast<float> (bandCentre (i)), relaxed);
    }
}

void PostDynamics::prepare (double newSampleRate) noexcept
{
    rate = newSampleRate;
    sampleRateReadout.store (static_cast<float> (rate), relaxed);

    // Per-sample decay factors with time constants of 5 ms and 100 ms: at 48 kHz attack is exp(-1
    // / 240) = 0.9958.
    attack = static_cast<float> (std::exp (-1.0 / (0.005 * rate)));
    release = static_cast<float> (std::exp (-1.0 / (0.1 * rate)));

    for (int k = 0; k < fftSize; ++k)
        window[static_cast<size_t> (k)] = static_cast<float> (0.5 - 0.5 * std::cos (twoPi * k / fftSize));
    // Unlike attack and release, these are the fractions of the remaining distance covered in one
    // hop: at 48 kHz a rising cut covers 1 - exp(-256 / 576) = 36 %, a falling one about 6 %.
    attackPerHop = static_cast<float> (1.0 - std::exp (-hop / (0.012 * rate)));
    releasePerHop = static_cast<float> (1.0 - std::exp (-hop / (0.09 * rate)));

    highestBinLookedAt = 1;
    for (int i = 0; i < numBands; ++i)
    {
        auto& band = bands[static_cast<size_t> (i)];
        band.centre = bandCentre (i);
        // At 48 kHz band 1 falls on bin 42.67 and searches bins 41 to 45; band 2 goes on from bin
        // 46. The cap of fftSize / 2 - 2 leaves a bin above the highest candidate for the peak
        // test to read.
        const double bin = band.centre * fftSize / rate;
        // A sixth of an octave around the centre.
        band.lowestBin = juce::jmin (static_cast<int> (std::ceil (0.9438743 * bin)), fftSize / 2 - 2);
        // Bin 1 is the lowest candidate, since the peak test also reads the bin below it.
        if (band.lowestBin < 2)
            band.lowestBin = 1;
        band.highestBin =
            juce::jlimit (band.lowestBin, fftSize / 2 - 2, static_cast<int> (std::floor (1.0594631 * bin)));
        // How far the neighbourhood mean reaches to each side of a peak: 10 bins for band 1 at 48
        // kHz. At least 5 are kept, so that some remain beyond the two skirt bins next to the
        // peak.
        band.width = static_cast<int> (std::lround (0.24 * bin));
        if (band.width < 6)
            band.width = 5;
        // No peak test or mean reads past this bin, so the power of higher ones need not be
        // computed.
        highestBinLookedAt =
            juce::jmax (highestBinLookedAt, juce::jmin (band.highestBin + band.width, fftSize / 2 - 1));
        band.frequency = static_cast<float> (band.centre);
        bandFrequencyReadout[static_cast<size_t> (i)].store (band.frequency, relaxed);
    }

    // The new rate changes the band-pass design even when dechugBandHz stays the same, so the
    // design has to be invalidated too, not just the state.
    resetLow();
    resetSpectrum();
}

void PostDynamics::clearLow() noexcept
{
    for (auto& filter : bandPass)
        filter.reset();
    envelope = 0.0f;
    gainReduction = 0.0f;
    lowUsed = false;
    gainReductionReadout.store (0.0f, relaxed);
}

void PostDynamics::resetLow() noexcept
{
    clearLow();
    designedBandHz = -1.0f;
}

void PostDynamics::processLow (juce::AudioBuffer<float>& buffer) noexcept
{
    lowUsed = true;
    const int n = buffer.getNumSamples();
    const int numChannels = juce::jmin (buffer.getNumChannels(), 2);
    if (numChannels == 0)
        return;

    // The coefficients are computed only when the band moves. The filters keep their states, so a
    // change of band does not restart them.
    if (dechugBandHz != designedBandHz)
    {
        designedBandHz = dechugBandHz;
        const auto coefficients = BiquadCoefficients::bandPass (std::fmax (dechugBandHz, 10.0f), 1.35, rate);
        for (auto& filter : bandPass)
            filter.c = coefficients;
    }

    float* left = buffer.getWritePointer (0);
    float* right = numChannels == 2 ? buffer.getWritePointer (1) : nullptr;
    const float threshold = dechugDepthDb;
    for (int i = 0; i < n; ++i)
    {
        const float bandL = bandPass[0].process (left[i]);
        const float bandR = right != nullptr ? bandPass[1].process (right[i]) : 0.0f;
        // The louder channel drives one shared envelope, and both channels get the same gain,
        // which keeps the stereo image still.
        const float peak = juce::jmax (std::abs (bandL), std::abs (bandR));
        const float c = envelope < peak ? attack : release;
        envelope = c * envelope + (1.0f - c) * peak;
        // The floor of -100 dB also covers an envelope of zero, whose logarithm would be minus
        // infinity.
        const float level = envelope > 0.0f ? juce::jmax (20.0f * std::log10 (envelope), -100.0f) : -100.0f;
        // 2:1 above the threshold, on the band only.
        gainReduction = attack * gainReduction + (1.0f - attack) * 0.5f * juce::jmax (level - threshold, 0.0f);
        // g is the gain minus one, as the band is already contained in the input: 6 dB gives g =
        // -0.499, which takes away half of the band-pass output. With no reduction g is 0 and the
        // sample stays as it was.
        const float g = std::pow (10.0f, -gainReduction / 20.0f) - 1.0f;
        left[i] += g * bandL;
        if (right != nullptr)
            right[i] += g * bandR;
    }

    // Both values feed back into themselves, so a NaN would never leave them. clearLow also drops
    // lowUsed, which is raised again because the stage did run.
    if (! std::isfinite (envelope) || ! std::isfinite (gainReduction))
    {
        clearLow();
        lowUsed = true;
        return;
    }
    gainReductionReadout.store (gainReduction, relaxed);
}

void PostDynamics::resetSpectrum() noexcept
{
    // ringWrite and hopCounter must return to zero together: their common start keeps the ring
    // writes aligned to hops. With numActive at zero, no cut runs until the next analysis.
    spectrumInUse = false;
    hopCounter = 0;
    ringWrite = 0;
    for (auto& ring : rings)
        ring.fill (0.0f);
    for (size_t i = 0; i < bands.size(); ++i)
    {
        auto& band = bands[i];
        for (auto& filter : band.filters)
            filter.reset();
        band.smoothedCut = 0.0f;
        band.cut = 0.0f;
        bandCutReadout[i].store (0.0f, relaxed);
    }
    numActive = 0;
}

void PostDynamics::processSpectrum (juce::AudioBuffer<float>& buffer) noexcept
{
    spectrumInUse = true;
    const int n = buffer.getNumSamples();
    const int numChannels = juce::jmin (buffer.getNumChannels(), 2);
    if (numChannels == 0)
        return;

    // Catches a non-finite value in the cut filters or the rings: the stage starts afresh.
    float health = 0.0f;
    for (int position = 0; position < n;)
    {
        // A piece ends at the next hop boundary at the latest: with hopCounter at 200, a block of
        // 512 runs as 56, 256 and 200 samples. Since the ring holds exactly eight hops, a piece
        // never crosses its end and one copy is enough.
        const int piece = juce::jmin (n - position, hop - hopCounter);
        for (int c = 0; c < numChannels; ++c)
        {
            float* samples = buffer.getWritePointer (c, position);
            // The ring takes the samples before the cuts touch them, so the analysis sees the
            // uncut signal and a cut cannot hide the peak that caused it.
            std::copy (samples, samples + piece, rings[static_cast<size_t> (c)].begin() + ringWrite);
            for (int k = 0; k < numActive; ++k)
                bands[static_cast<size_t> (activeBands[static_cast<size_t> (k)])]
                    .filters[static_cast<size_t> (c)]
                    .process (samples, piece);
            // One sample per piece is enough to watch the filters, because a NaN in a recursive
            // state carries on to the end of the piece.
            health += samples[piece - 1];
        }
        ringWrite = (ringWrite + piece) % fftSize;
        hopCounter += piece;
        if (hopCounter == hop)
        {
            hopCounter = 0;
            analyse (numChannels);
        }
        position += piece;
    }

    if (! std::isfinite (health))
    {
        resetSpectrum();
        spectrumInUse = true;
    }
}

void PostDynamics::measurePower (int numChannels) noexcept
{
    // Both channels in one complex transform, the left as its real part and the right as its
    // imaginary part (nothing for mono, and dual mono counts one channel twice). Their powers at
    // bin k add up to (|Z[k]|^2 + |Z[N - k]|^2) / 2, so they need not be told apart.
    const bool dualMono = numChannels == 2 && std::memcmp (rings[0].data(), rings[1].data(), sizeof (rings[0])) == 0;
    const bool stereo = numChannels == 2 && ! dualMono;
    const auto& left = rings[0];
    const auto& right = rings[stereo ? 1 : 0];
    const float rightGain = stereo ? 1.0f : 0.0f;
    const float times = dualMono ? 2.0f : 1.0f;
    // Oldest sample first.
    const int newer = fftSize - ringWrite;
    // The window has to lie over the samples in time order, or the ring's seam would show up as a
    // jump. With ringWrite at 512, k = 0 to 1535 reads 512 to 2047, and the rest reads 0 to 511.
    for (int k = 0; k < fftSize; ++k)
    {
        const auto from = static_cast<size_t> (k < newer ? ringWrite + k : k - newer);
        const float w = window[static_cast<size_t> (k)];
        work[static_cast<size_t> (k)] = { left[from] * w, rightGain * right[from] * w };
    }
    fft.perform (work.data(), spectrum.data(), false);
    const auto squared = [] (std::complex<float> z) { return z.real() * z.real() + z.imag() * z.imag(); };
    for (int k = 1; k <= highestBinLookedAt; ++k)
        power[static_cast<size_t> (k)] =
            times
            * (0.5f
               * (squared (spectrum[static_cast<size_t> (k)]) + squared (spectrum[static_cast<size_t> (fftSize - k)])));
}

void PostDynamics::analyse (int numChannels) noexcept
{
    // Bin 0 and the bins above highestBinLookedAt are not measured and have to read as zero.
    std::fill (power.begin(), power.end(), 0.0f);
    measurePower (numChannels);

    runningPower[0] = 0.0;
    for (int k = 1; k <= highestBinLookedAt; ++k)
        runningPower[static_cast<size_t> (k)] =
            runningPower[static_cast<size_t> (k - 1)] + static_cast<double> (power[static_cast<size_t> (k)]);
    // Running sums give the power of bins from..to with one subtraction; from must be at least 1.
    // An empty range counts as zero.
    const auto sumOver = [this] (int from, int to)
    { return to < from ? 0.0 : runningPower[static_cast<size_t> (to)] - runningPower[static_cast<size_t> (from - 1)]; };

    const float amount = deharshAmount;
    const double centre = std::fmax (static_cast<double> (deharshBandHz), 1.0);
    // A higher amount lowers both thresholds: at 0.5 a peak must exceed -35 dB and stand 8 dB
    // above its surroundings.
    const double levelThreshold = -15.0 - 40.0 * amount;
    const double prominenceThreshold = 14.0 - 12.0 * amount;
    numActive = 0;
    float total = 0.0f;
    for (int i = 0; i < numBands; ++i)
    {
        auto& band = bands[static_cast<size_t> (i)];
        int m = band.lowestBin;
        for (int k = band.lowestBin + 1; k <= band.highestBin; ++k)
            if (power[static_cast<size_t> (k)] > power[static_cast<size_t> (m)])
                m = k;
        const auto peak = static_cast<double> (power[static_cast<size_t> (m)]);
        const double peakFrequency = m * rate / fftSize;

        double target = 0.0;
        // A maximum at the edge of the band with a stronger neighbour outside is only the flank of
        // another peak and is passed over. Bands centred at 0.46 of the rate or above get no
        // target.
        if (peak >= power[static_cast<size_t> (m - 1)] && peak >= power[static_cast<size_t> (m + 1)]
            && band.centre < 0.46 * rate)
        {
            // The mean power around the peak, leaving out the peak's own skirt.
            const int lo = m - band.width < 2 ? 1 : m - band.width;
            const int hi = juce::jmin (m + band.width, fftSize / 2 - 1);
            const int skirtLow = juce::jmax (m - 2, lo);
            const int skirtHigh = juce::jmin (m + 3, hi + 1);
            // With m = 43 and a width of 10, the mean covers bins 33 to 40 and 46 to 53, 16 in
            // all; m - 2 to m + 2 are left out.
            int count = (skirtLow - lo) + (hi - skirtHigh + 1);
            if (count < 2)
                count = 1;
            const double mean = (sumOver (lo, skirtLow - 1) + sumOver (skirtHigh, hi)) / count;

            const double prominence = 10.0 * std::log10 ((peak + 1e-12) / (mean + 1e-12));
            // The power is a sum over the channels, so dividing by their number puts a full-scale
            // sine in each of them at 0 dB.
            const double level = 10.0 * std::log10 (std::fmax (peak / (numChannels * fullScalePower), 1e-12));
            // Both conditions must be exceeded, and the weaker excess sets the depth.
            const double over = std::fmin (level - levelThreshold, prominence - prominenceThreshold);
            const double octaves = std::log2 (peakFrequency / centre);
            const double weight = std::exp (-0.5 * octaves * octaves / 0.7056);
            // With amount 0.5, a level of -20 dB and a prominence of 18 dB, over is min(15, 10) =
            // 10 and the limited cut 7 dB. One octave from the chosen centre the weight is 0.49,
            // which leaves 3.4 dB.
            target = std::fmin (juce::jlimit (0.0, 15.0 * amount, 0.7 * over) * weight, 12.0);
        }

        const auto u = static_cast<float> (target);
        band.smoothedCut += (u - band.smoothedCut) * (u > band.smoothedCut ? attackPerHop : releasePerHop);
        // Without a target the frequency holds, so a cut fades out where its peak was.
        if (u > 0.01f)
        {
            band.frequency = static_cast<float> (peakFrequency);
            bandFrequencyReadout[static_cast<size_t> (i)].store (band.frequency, relaxed);
        }
        // An exponential release would not reach zero by itself; the snap is what lets the band
        // leave the active list.
        if (u == 0.0f && band.smoothedCut < 0.01f)
            band.smoothedCut = 0.0f;

        if (band.smoothedCut > 0.0f)
        {
            activeBands[static_cast<size_t> (numActive++)] = i;
            total += band.smoothedCut;
        }
        else
        {
            // An idle band's filters are not run, so their states would be stale when it comes
            // back.
            for (auto& filter : band.filters)
                filter.reset();
            band.cut = 0.0f;
            bandCutReadout[static_cast<size_t> (i)].store (0.0f, relaxed);
        }
    }

    // No shape exceeds 1, so a total of 12 dB or less cannot overlap to more, and the costlier
    // check is skipped.
    const float scale = total > 12.0f ? overlapScale() : 1.0f;
    for (int k = 0; k < numActive; ++k)
    {
        const auto i = static_cast<size_t> (activeBands[static_cast<size_t> (k)]);
        auto& band = bands[i];
        band.cut = band.smoothedCut * scale;
        const auto coefficients = BiquadCoefficients::peaking (std::fmax (band.frequency, 10.0f), 7.0, -band.cut, rate);
        for (auto& filter : band.filters)
            filter.c = coefficients;
        bandCutReadout[i].store (band.cut, relaxed);
    }
}

float PostDynamics::overlapScale() const noexcept
{
    if (numActive < 2)
        return 1.0f;

    std::array<double, numBands> x {};
    for (int j = 0; j < numActive; ++j)
    {
        // tan follows the bilinear transform's frequency warping. The limits keep it away from
        // zero, by which shape divides, and from its pole at half the rate.
        const auto f = juce::jlimit (
            10.0, 0.49 * rate,
            static_cast<double> (bands[static_cast<size_t> (activeBands[static_cast<size_t> (j)])].frequency));
        x[static_cast<size_t> (j)] = std::tan (pi * f / rate);
    }
    // The cut shape of band j at the warped frequency probe, relative to its full depth.
    const auto shape = [&] (int j, double probe)
    {
        const double xj = x[static_cast<size_t> (j)];
        const double r = 7.0 * (probe / xj - xj / probe);
        const double s = r * r;
        return std::fmax (0.5 * (shapeConstant / (s + shapeConstant) + 1.0 / (shapeConstant * s + 1.0)),
                          1.0 / (s + 1.0));
    };

    double largest = 0.0;
    for (int gap = 0; gap + 1 < numActive; ++gap)
    {
        const double d = x[static_cast<size_t> (gap)];
        const double e = x[static_cast<size_t> (gap + 1)];
        const double q = (e - d) / 4.0;
        for (int k = 1; k <= 4; ++k)
        {
            double sum = 0.0;
            for (int j = 0; j < numActive; ++j)
            {
                // Each gap is checked in quarters. A shape falls away from its own centre, so
                // bands below take the quarter's lower end and bands above its upper end: the sum
                // is an upper bound for the whole quarter.
                const double probe = j <= gap ? d + (k - 1) * q : d + k * q;
                sum += bands[static_cast<size_t> (activeBands[static_cast<size_t> (j)])].smoothedCut * shape (j, probe);
            }
            largest = std::fmax (largest, sum);
        }
    }
    // Two cuts of 10 dB whose modelled sum peaks at 16 dB give 12 / 16 = 0.75, so each is applied
    // at 7.5 dB.
    return static_cast<float> (12.0 / std::fmax (12.0, largest));
}
} // namespace grisal::dsp
