// Eight-lane values never cross a call boundary here: their calling convention does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "core/cabinet/CabinetConvolver.h"

#include <algorithm>
#include <cstring>

namespace
{
// Two blocks, the previous and the current: 1024 points. A real signal's spectrum mirrors about
// the middle, so bins 0 to 512 describe it fully.
constexpr int transformLength = 2 * CabinetConvolver::blockLength;
constexpr int numBins = CabinetConvolver::blockLength + 1;
// Samples the head's input buffer holds beyond the taps' reach, before it moves back.
constexpr int historyRoom = 2048;

using Float8 = float __attribute__ ((vector_size (32)));

// out[i] = sum over j of taps[j] window[i + j], for a tap count that is a multiple of 32; four
// sums of eight lanes each, in a fixed order. The processor's widest lanes are picked once.
__attribute__ ((target_clones ("avx2", "default"))) void headOutputs (const float* taps, const float* window,
                                                                      float* out, int n, int count) noexcept
{
    // Copied instead of dereferenced because the window moves on by one float per output and is
    // rarely aligned to 32 bytes.
    const auto lanes = [] (const float* p) noexcept
    {
        Float8 v;
        std::memcpy (&v, p, sizeof (v));
        return v;
    };
    for (int i = 0; i < n; ++i)
    {
        const float* x = window + i;
        Float8 a {}, b {}, c {}, d {};
        // Each round reads 32 taps without checking for a remainder; the 512 taps of the head take
        // 16 rounds.
        for (int j = 0; j < count; j += 32)
        {
            a += lanes (taps + j) * lanes (x + j);
            b += lanes (taps + j + 8) * lanes (x + j + 8);
            c += lanes (taps + j + 16) * lanes (x + j + 16);
            d += lanes (taps + j + 24) * lanes (x + j + 24);
        }
        const Float8 s = (a + b) + (c + d);
        out[i] = ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
    }
}

// The bare product, without the handling of infinities and NaN that std::complex's own operator
// may add to the innermost loop of playBlock.
std::complex<float> times (std::complex<float> a, std::complex<float> b) noexcept
{
    return { a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real() };
}
} // namespace

//==============================================================================
CabinetConvolver::Engine::Engine (const juce::AudioBuffer<float>& response)
    : length (response.getNumSamples()),
      numPartitions (juce::jmax (0, (response.getNumSamples() - headLength + blockLength - 1) / blockLength)),
      fft (juce::roundToInt (std::log2 (transformLength))), work (static_cast<size_t> (transformLength)),
      transformed (static_cast<size_t> (transformLength))
{
    // At least 1, so that the source channel below cannot become -1; with no channels, tap yields
    // zeros. Tap also yields zeros past the end, which pads a short head or last partition.
    const int sourceChannels = juce::jmax (1, response.getNumChannels());
    const auto tap = [&] (int channel, int k)
    { return k < length && response.getNumChannels() > 0 ? response.getSample (channel, k) : 0.0f; };
    for (int c = 0; c < maxChannels; ++c)
    {
        const auto ch = static_cast<size_t> (c);
        const int source = juce::jmin (c, sourceChannels - 1);
        // Stored last first so that headOutputs can run forwards through both arrays: entry 511
        // holds tap 0 and meets the newest sample.
        head[ch].resize (static_cast<size_t> (headLength));
        for (int j = 0; j < headLength; ++j)
            head[ch][static_cast<size_t> (j)] = tap (source, headLength - 1 - j);

        // Each partition padded to the transform's length, so that the transform of the previous
        // and the current block times it holds the current block's output in its second half.
        partitions[ch].resize (static_cast<size_t> (numPartitions * numBins));
        // A response of 4096 samples gives (4096 - 512 + 511) / 512 = 7 partitions. One of 512
        // samples or fewer gives none, and the head plays alone.
        for (int p = 0; p < numPartitions; ++p)
        {
            std::fill (work.begin(), work.end(), std::complex<float> {});
            for (int k = 0; k < blockLength; ++k)
                work[static_cast<size_t> (k)] = tap (source, headLength + p * blockLength + k);
            fft.perform (work.data(), transformed.data(), false);
            std::copy_n (transformed.begin(), numBins, partitions[ch].begin() + p * numBins);
        }

        // 511 past samples for the oldest tap to reach, then room for 2048 new ones.
        history[ch].resize (static_cast<size_t> (headLength - 1 + historyRoom));
        frame[ch].resize (static_cast<size_t> (transformLength));
        tail[ch].resize (static_cast<size_t> (blockLength));
        spectra[ch].resize (static_cast<size_t> (juce::jmax (1, numPartitions) * numBins));
    }
    reset();
}

void CabinetConvolver::Engine::reset() noexcept
{
    for (auto* buffers : { &history, &frame, &tail })
        for (auto& buffer : *buffers)
            std::fill (buffer.begin(), buffer.end(), 0.0f);
    for (auto& buffer : spectra)
        std::fill (buffer.begin(), buffer.end(), std::complex<float> {});
    // Leaves 511 zeros before the first sample, so the first output reads silence behind it.
    written = headLength - 1;
    newest = 0;
    filled = 0;
}

void CabinetConvolver::Engine::process (float* const* channels, int numChannels, int n) noexcept
{
    for (int offset = 0; offset < n;)
    {
        // A piece stops at the block's end, so the tail is renewed exactly when its last sample
        // has been played.
        const int count = juce::jmin (n - offset, blockLength - filled);
        // Only the last 511 samples are still needed, so they move to the front. With full blocks
        // this happens on every fifth piece, as four of them fill the 2048. The destination starts
        // before the source, which std::copy permits even if they overlap.
        if (written + count > static_cast<int> (history[0].size()))
        {
            for (auto& buffer : history)
                std::copy (buffer.begin() + written - (headLength - 1), buffer.begin() + written, buffer.begin());
            written = headLength - 1;
        }
        for (int c = 0; c < numChannels; ++c)
        {
            const auto ch = static_cast<size_t> (c);
            float* samples = channels[c] + offset;
            // Both copies of the input must be taken before headOutputs overwrites the samples in
            // place.
            std::copy_n (samples, count, history[ch].begin() + written);
            std::copy_n (samples, count, frame[ch].begin() + blockLength + filled);
            headOutputs (head[ch].data(), history[ch].data() + written - (headLength - 1), samples, count, headLength);
            // The tail starts at tap 512, so its output depends only on input at least one whole
            // block old. It was computed when the previous block ended, which is why the split
            // adds no latency.
            juce::FloatVectorOperations::add (samples, tail[ch].data() + filled, count);
        }
        written += count;
        filled += count;
        offset += count;
        if (filled == blockLength)
        {
            // Must return to zero even without partitions: otherwise the next count would be 0 and
            // the loop in process would not advance.
            filled = 0;
            if (numPartitions > 0)
                playBlock();
        }
    }
}

void CabinetConvolver::Engine::playBlock() noexcept
{
    // Both channels' blocks in one transform, the left as its real part and the right as its
    // imaginary part; the spectrum of each comes back from the transform's symmetry.
    for (size_t k = 0; k < static_cast<size_t> (transformLength); ++k)
        work[k] = { frame[0][k], frame[1][k] };
    fft.perform (work.data(), transformed.data(), false);
    // The spectra form a ring: with 7 partitions, slot 0 follows slot 6 and overwrites the oldest
    // block.
    newest = (newest + 1) % numPartitions;
    auto* left = spectra[0].data() + newest * numBins;
    auto* right = spectra[1].data() + newest * numBins;
    for (int k = 0; k < numBins; ++k)
    {
        const auto a = transformed[static_cast<size_t> (k)];
        // With X = L + iR, the conjugate of the mirrored bin is L - iR. Half the sum is therefore
        // L, and half the difference divided by i is R. The remainder makes bin 0 its own mirror.
        const auto b = std::conj (transformed[static_cast<size_t> ((transformLength - k) % transformLength)]);
        left[k] = 0.5f * (a + b);
        const auto d = a - b;
        right[k] = { 0.5f * d.imag(), -0.5f * d.real() };
    }

    // The sum over the partitions of each channel, the two sums then carried by one inverse
    // transform as its real and imaginary parts.
    std::array<std::complex<float>*, maxChannels> sums { work.data(), transformed.data() };
    // Both scratch buffers can be reused for the sums, since the input spectra have already been
    // moved to the ring.
    for (int c = 0; c < maxChannels; ++c)
    {
        const auto ch = static_cast<size_t> (c);
        auto* sum = sums[ch];
        std::fill (sum, sum + numBins, std::complex<float> {});
        for (int p = 0; p < numPartitions; ++p)
        {
            // Partition p meets the block that arrived p blocks before the newest. With newest 1,
            // p 3 and 7 partitions the slot is (1 - 3 + 7) % 7 = 5; adding numPartitions keeps the
            // index from going negative.
            const auto* x = spectra[ch].data() + ((newest - p + numPartitions) % numPartitions) * numBins;
            const auto* h = partitions[ch].data() + p * numBins;
            for (int k = 0; k < numBins; ++k)
                sum[k] += times (x[k], h[k]);
        }
    }
    // Into the first half and the middle of `transformed`'s upper half, then mirrored: sums[0]
    // lives in `work`, which the inverse transform reads, so the combined spectrum is built there.
    for (int k = 0; k < numBins; ++k)
    {
        // Builds L + iR. The mirrored bins lie above 512, so writing them does not disturb sums
        // still to be read.
        const auto l = work[static_cast<size_t> (k)];
        const auto r = transformed[static_cast<size_t> (k)];
        work[static_cast<size_t> (k)] = { l.real() - r.imag(), l.imag() + r.real() };
        // Bins 0 and 512 are their own mirrors and are already complete.
        if (k > 0 && k < blockLength)
            work[static_cast<size_t> (transformLength - k)] = { l.real() + r.imag(), r.real() - l.imag() };
    }
    fft.perform (work.data(), transformed.data(), true);
    for (int j = 0; j < blockLength; ++j)
    {
        // The first half holds output wrapped round by the circular transform and is dropped; only
        // the second half equals the linear convolution.
        const auto y = transformed[static_cast<size_t> (blockLength + j)];
        tail[0][static_cast<size_t> (j)] = y.real();
        tail[1][static_cast<size_t> (j)] = y.imag();
    }
    // The current block becomes the previous one for the next transform.
    for (auto& buffer : frame)
        std::copy (buffer.begin() + blockLength, buffer.end(), buffer.begin());
}

//==============================================================================
std::unique_ptr<CabinetConvolver::Engine> CabinetConvolver::build (const juce::AudioBuffer<float>& response,
                                                                   double fromRate, double rate)
{
    // An empty response plays as a unit impulse.
    const int numChannels = juce::jmin (response.getNumChannels(), maxChannels);
    const bool empty = numChannels == 0 || response.getNumSamples() == 0;
    juce::AudioBuffer<float> taps (empty ? 1 : numChannels, empty ? 1 : response.getNumSamples());
    if (empty)
        taps.setSample (0, 0, 1.0f);
    else
        for (int c = 0; c < numChannels; ++c)
            taps.copyFrom (c, 0, response, c, 0, response.getNumSamples());

    // Equal rates bypass the resampler, leaving the taps as designed.
    if (fromRate != rate)
    {
        // The source refers to the memory of taps without copying it, so taps may be replaced only
        // after the block has been rendered.
        juce::MemoryAudioSource source (taps, false);
        juce::ResamplingAudioSource resampler (&source, false, taps.getNumChannels());
        // From 48000 to 96000 the ratio is 0.5: 4096 taps become 8192, and the gain of 0.5 below
        // offsets having twice as many to sum.
        const double ratio = fromRate / rate;
        const int resampledLength = juce::roundToInt (juce::jmax (1.0, taps.getNumSamples() / ratio));
        resampler.setResamplingRatio (ratio);
        resampler.prepareToPlay (resampledLength, fromRate);
        juce::AudioBuffer<float> resampled (taps.getNumChannels(), resampledLength);
        resampler.getNextAudioBlock ({ &resampled, 0, resampledLength });
        taps = std::move (resampled);
    }
    // The level of a response is that of its taps at the rate it was made for.
    taps.applyGain (static_cast<float> (fromRate / rate));
    return std::make_unique<Engine> (taps);
}

CabinetConvolver::CabinetConvolver (double rate) : sampleRate (rate), fading (maxChannels, blockLength)
{
    fade.reset (sampleRate, crossfadeSeconds);
    fade.setCurrentAndTargetValue (0.0f);
}

void CabinetConvolver::play (std::unique_ptr<Engine> engine) noexcept
{
    // These assignments may free engines right here, which is why the audio thread has to be
    // stopped.
    current = std::move (engine);
    previous.reset();
    waiting.reset();
    fade.setCurrentAndTargetValue (0.0f);
    freeRetired();
}

void CabinetConvolver::freeRetired() noexcept
{
    // The slots are emptied before the read scope ends and returns them to the writer, so the
    // audio thread finds only null slots to move into.
    const auto read = retiredFifo.read (retiredFifo.getNumReady());
    read.forEach ([this] (int index) { retired[static_cast<size_t> (index)].reset(); });
}

bool CabinetConvolver::retire (std::unique_ptr<Engine>& engine) noexcept
{
    // Nothing to hand back counts as success, so install can proceed when no engine is waiting.
    if (engine == nullptr)
        return true;
    // When full, the engine stays with its owner instead of being freed here. The fifo keeps one
    // slot unused, so 8 slots hold 7 engines.
    if (retiredFifo.getFreeSpace() == 0)
        return false;
    const auto write = retiredFifo.write (1);
    write.forEach ([this, &engine] (int index) { retired[static_cast<size_t> (index)] = std::move (engine); });
    return true;
}

void CabinetConvolver::install (std::unique_ptr<Engine>& engine) noexcept
{
    // The waiting engine must be handed back first; assigning over it would delete it on the audio
    // thread.
    if (engine == nullptr || ! retire (waiting))
        return;
    waiting = std::move (engine);
}

void CabinetConvolver::reset() noexcept
{
    if (current != nullptr)
        current->reset();
    fade.setCurrentAndTargetValue (0.0f);
    // If there is no room, previous stays set; with the fade at rest it is not played, and
    // processPiece tries to retire it again.
    retire (previous);
}

void CabinetConvolver::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& block = context.getOutputBlock();
    const int numChannels = juce::jmin (maxChannels, static_cast<int> (block.getNumChannels()));
    const int n = static_cast<int> (block.getNumSamples());
    // Cut into pieces because an engine accepts at most blockLength samples and the fading buffer
    // holds no more.
    for (int offset = 0; offset < n; offset += blockLength)
    {
        std::array<float*, maxChannels> channels {};
        for (int c = 0; c < numChannels; ++c)
            channels[static_cast<size_t> (c)] = block.getChannelPointer (static_cast<size_t> (c)) + offset;
        processPiece (channels.data(), numChannels, juce::jmin (blockLength, n - offset));
    }
}

void CabinetConvolver::processPiece (float* const* channels, int numChannels, int n) noexcept
{
    // A crossfade ended: the engine it left is handed back (or kept until there is room).
    if (previous != nullptr && ! fade.isSmoothing())
        retire (previous);
    if (previous == nullptr && waiting != nullptr)
    {
        // Previous is null here, so neither move frees an engine. A waiting engine has to stay put
        // until the last one has been retired.
        previous = std::move (current);
        current = std::move (waiting);
        if (previous != nullptr)
        {
            // The fade value is the old engine's share, running from 1 to 0. The very first engine
            // has no predecessor and starts at full level.
            fade.setCurrentAndTargetValue (1.0f);
            fade.setTargetValue (0.0f);
        }
    }
    if (current == nullptr)
        return;

    // Also taken when a finished engine could not be retired yet: it is kept but no longer played.
    if (previous == nullptr || ! fade.isSmoothing())
    {
        current->process (channels, numChannels, n);
        return;
    }

    std::array<float*, maxChannels> old {};
    // Engines work in place, so the old one needs its own copy of the input before the current one
    // overwrites it.
    for (int c = 0; c < numChannels; ++c)
    {
        old[static_cast<size_t> (c)] = fading.getWritePointer (c);
        std::copy_n (channels[c], n, old[static_cast<size_t> (c)]);
    }
    previous->process (old.data(), numChannels, n);
    current->process (channels, numChannels, n);
    for (int i = 0; i < n; ++i)
    {
        // Drawn once per sample, so both channels share one gain. The shares add up to 1, and if
        // the fade ends within the piece, g stays 0 and only the new engine is heard.
        const float g = fade.getNextValue();
        for (int c = 0; c < numChannels; ++c)
            channels[c][i] = channels[c][i] * (1.0f - g) + old[static_cast<size_t> (c)][i] * g;
    }
}
