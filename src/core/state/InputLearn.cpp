/*
 * Measures a fixed span of input on the audio thread and turns its level and peak into a gain
 * suggestion. The editor's start or cancel changes the request word; process notices the new word,
 * resets its counters through startRun, accumulates block by block and hands over to finishRun.
 * The word doubles as the run's token, so a reader can tell which run a progress value or result
 * belongs to.
 */
#include "core/state/InputLearn.h"

#include <algorithm>
#include <cmath>

namespace zorvamp
{
namespace
{
constexpr int measuringBit = 1;

// The next sequence number, in unsigned arithmetic so that it wraps instead of overflowing.
int nextWord (int word, unsigned state) noexcept
{
    // Clears the two low bits, steps the sequence and sets the state: start turns 0 into 5, a
    // cancel turns 5 into 8, and the next start gives 13.
    return static_cast<int> ((static_cast<unsigned> (word) & ~3u) + 4u + state);
}
} // namespace

int InputLearn::start() noexcept
{
    int word = request.load();
    while (! request.compare_exchange_weak (word, nextWord (word, measuringBit)))
    {
    }
    // A successful exchange leaves word at the value it replaced, so this is exactly the word that
    // was stored.
    return nextWord (word, measuringBit);
}

bool InputLearn::cancel (int token) noexcept
{
    return request.compare_exchange_strong (token, nextWord (token, 0));
}

void InputLearn::cancel() noexcept
{
    // Computed from the word it replaces, so a start made in between is never lost silently.
    int word = request.load();
    while (! request.compare_exchange_weak (word, nextWord (word, 0)))
    {
    }
}

void InputLearn::prepare (double sampleRate) noexcept
{
    cancel();
    // Not-a-number and absurd rates must not reach the integer conversion.
    const double rate = sampleRate > 1000.0 ? std::min (sampleRate, 1.0e9) : 1000.0;
    // Five seconds, rounded to whole samples: 48000 Hz gives 240000.
    span = static_cast<std::uint64_t> (rate * 5.0 + 0.5);
    // A requested word has bit 0 set and so never equals 0, which makes the next run begin with
    // startRun.
    runWord = 0;
}

void InputLearn::startRun (int word) noexcept
{
    runWord = word;
    measured = 0;
    sumSquares[0] = sumSquares[1] = 0.0;
    peak = 0.0;
    invalidSeen = false;
    runFinished = false;
    channelsSeen = 0;
    progress.store (0.0f, std::memory_order_relaxed);
    // Stored last with release, so a reader that acquires this token also sees the progress reset
    // to 0.
    progressToken.store (word, std::memory_order_release);
}

void InputLearn::process (const float* const* channels, int numChannels, int numSamples) noexcept
{
    const int word = request.load (std::memory_order_acquire);
    if ((word & measuringBit) == 0)
        return;

    if (word != runWord)
        startRun (word);

    // A finished run keeps its word in request, so later blocks stop here until a new start.
    if (numSamples < 1 || numChannels < 1 || runFinished || measured >= span)
        return;

    // The last block is cut to fit: with 240000 samples and blocks of 512, 468 blocks leave 384.
    const auto n =
        static_cast<int> (std::min<std::uint64_t> (static_cast<std::uint64_t> (numSamples), span - measured));
    const int used = std::min (numChannels, 2);
    channelsSeen = std::max (channelsSeen, used);

    for (int ch = 0; ch < used; ++ch)
    {
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double x = std::abs (static_cast<double> (channels[ch][i]));
            if (! std::isfinite (x))
            {
                // Skipped samples stay out of the sum and peak, which would otherwise turn
                // infinite or not-a-number.
                invalidSeen = true;
                continue;
            }
            peak = std::max (peak, x);
            sum += x * x;
        }
        sumSquares[ch] += sum;
    }

    measured += static_cast<std::uint64_t> (n);
    progress.store (static_cast<float> (static_cast<double> (measured) / static_cast<double> (span)),
                    std::memory_order_relaxed);

    // A run cancelled or restarted during this block publishes nothing.
    if (request.load (std::memory_order_acquire) != word)
        return;

    // One bad sample makes the whole measurement unusable, so there is no point listening on.
    if (invalidSeen || measured >= span)
        finishRun();
}

void InputLearn::finishRun() noexcept
{
    runFinished = true;

    // The louder channel counts rather than the average, so a signal on one side of a stereo input
    // is not read as quieter than it is.
    const double loudest = std::max (sumSquares[0], channelsSeen > 1 ? sumSquares[1] : 0.0);
    const double meanSquare = measured > 0 ? loudest / static_cast<double> (measured) : 0.0;
    // The floors keep log10 away from zero; silence comes out as -240 dB.
    const double levelDb = 10.0 * std::log10 (std::max (meanSquare, 1e-24));
    const double peakDb = 20.0 * std::log10 (std::max (peak, 1e-12));

    const double byLevel = targetLevelDb - levelDb;
    const double byPeak = -2.0 - peakDb;
    // The smaller gain wins, so the peak stays at or below -2 dB. A level of -30 and a peak of -9
    // allow 12 and 7, giving 7 with peakLimited set.
    const double suggestion = std::min (byLevel, byPeak);
    const double limited = std::clamp (suggestion, -24.0, 24.0);

    // The order sets the priority: bad samples outrank clipping, and clipping outranks a low
    // level. A suggestion is stored in each case, so status has to be read with it.
    int result = usable;
    if (invalidSeen)
        result = invalidSamples;
    else if (peak >= 0.9999)
        result = clipped;
    else if (levelDb < -60.0 || peakDb < -50.0)
        result = tooQuiet;

    level.store (static_cast<float> (levelDb), std::memory_order_relaxed);
    peakLevel.store (static_cast<float> (peakDb), std::memory_order_relaxed);
    suggestedGain.store (static_cast<float> (limited), std::memory_order_relaxed);
    status.store (result, std::memory_order_relaxed);
    peakLimited.store (byLevel > byPeak, std::memory_order_relaxed);
    clamped.store (limited != suggestion, std::memory_order_relaxed);
    resultToken.store (runWord, std::memory_order_release);
}
} // namespace zorvamp
