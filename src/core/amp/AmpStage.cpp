/*
 * Runs a span of audio through the active window's models and writes back their weighted blend.
 * processModels comes first, moving the slot weights linearly from their last values to those for
 * e, in mono or through processTrueStereo; processLevelAndCrossfade follows with the loudness gain
 * and the dip between windows. Both keep state in adoption, where one span's end values are the
 * next span's start, so spans must be processed in order. prepare must come before them, since it
 * sizes the buffers and fade lengths they use.
 */
#include "core/amp/AmpStage.h"

#include "core/amp/AmpReferenceMatch.h"
#include "core/chain/GainRamp.h"
#include "neural/a2_fast_model.h"
#include "neural/dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// One-sample delays, by variant (bank + 2 x boost) and gain position, that line up models of
// some positions with their neighbours.
constexpr int kAmpAlignDelay[4][10] {
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0, 1, 1, 1, 1, 1 },
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 0, 0, 1, 1, 1, 1, 1, 1, 1 },
};

int roundHalfEven (double x) noexcept
{
    return static_cast<int> (std::nearbyint (x));
}
} // namespace

void AmpStage::prepare (double sampleRate, int maxBlock, int variant, float gainValue)
{
    for (auto* side : { &islands.left, &islands.right })
        for (auto& island : *side)
            island.prepare (sampleRate, ampModelRate, maxBlock);

    for (auto& scratch : slotScratch)
        scratch.assign (static_cast<size_t> (maxBlock), 0.0f);
    monoScratch.assign (static_cast<size_t> (maxBlock), 0.0f);
    clearAlignment();

    stereo = {};
    // At 48 kHz these come to 6720, 1920 and 24000 samples. The length is at least 1 because the
    // fade divides by it.
    stereo.fadeDelay = roundHalfEven (0.14 * sampleRate);
    stereo.fadeLength = std::max (1, roundHalfEven (0.04 * sampleRate));
    stereo.identicalThreshold = roundHalfEven (0.5 * sampleRate);

    adoption.prepare (std::max (64, static_cast<int> (0.012 * sampleRate)), variant, gainValue);
}

void AmpStage::release()
{
    adoption.release();
    // Swapping with an empty vector gives the memory back, which clear() would not. It also makes
    // processModels refuse spans until the next prepare.
    for (auto& scratch : slotScratch)
        std::vector<float>().swap (scratch);
    std::vector<float>().swap (monoScratch);
    clearAlignment();
}

void AmpStage::clearAlignment() noexcept
{
    for (auto& side : alignment)
        for (auto& history : side)
            history.fill (0.0f);
}

bool AmpStage::canPlayTrueStereo (bool stereoBuses, int numChannels, int numIn) const noexcept
{
    const auto* window = adoption.active();
    return stereoBuses && window != nullptr && window->hasAllRightModels() && numChannels >= 2 && numIn != 1;
}

// Delays samples in place by delay samples, carrying the tail over to the next call. With delay 1,
// history h and input a, b, c, the output is h, a, b and c becomes the history. The delay must not
// exceed the four history entries.
void AmpStage::align (float* samples, int n, int side, int position, int delay) noexcept
{
    auto& history = alignment[static_cast<size_t> (side)][static_cast<size_t> (position)];
    const auto d = static_cast<size_t> (delay);
    const auto count = static_cast<size_t> (n);
    std::array<float, 4> carried {};
    if (count > d)
    {
        // The tail is saved first because the memmove overwrites it, and the old history must be
        // written out before it is replaced.
        std::copy (samples + count - d, samples + count, carried.begin());
        std::memmove (samples + d, samples, (count - d) * sizeof (float));
        std::copy (history.begin(), history.begin() + static_cast<long> (d), samples);
        std::copy (carried.begin(), carried.begin() + static_cast<long> (d), history.begin());
    }
    else
    {
        // A span shorter than the delay: out come the oldest samples, the history moves by n.
        std::copy (samples, samples + count, carried.begin());
        std::copy (history.begin(), history.begin() + static_cast<long> (count), samples);
        std::copy (history.begin() + static_cast<long> (count), history.begin() + static_cast<long> (d),
                   history.begin());
        std::copy (carried.begin(), carried.begin() + static_cast<long> (count),
                   history.begin() + static_cast<long> (d - count));
    }
}

// Runs one side's models on the same input and sums them with weights ramping from one set to the
// other. Input and output may be the same buffer, so every model works on its own scratch copy and
// the output is cleared only after all have run.
void AmpStage::blendChannel (const float* input, float* output, bool rightModels, const Weights& from,
                             const Weights& to, int n) noexcept
{
    const auto& window = *adoption.active();
    const int variant = window.variant();
    const auto& map = adoption.islandMap();

    std::array<bool, 3> used {};
    for (size_t k = 0; k < 3; ++k)
    {
        const auto& slot = window.slots[k];
        auto* model = (rightModels ? slot.right : slot.left).get();
        // Testing the larger of both weights keeps a model running while it fades in or out. A
        // model that is skipped does not advance its state.
        if (std::max (from[k], to[k]) <= AmpWindowAdoption::unusedWeight || model == nullptr)
            continue;

        auto* scratch = slotScratch[k].data();
        std::copy (input, input + n, scratch);
        // Islands follow models, not slots: after a window moves, the map leads to the island that
        // holds this model's resampling history.
        auto& island = (rightModels ? islands.right : islands.left)[static_cast<size_t> (map[k])];
        island.process (*model, scratch, n);

        const int p = slot.position;
        if (p >= 1 && p <= 9)
            if (const int d = kAmpAlignDelay[variant][p]; d > 0)
                align (scratch, n, rightModels ? 1 : 0, p, d);
        used[k] = true;
    }

    std::fill (output, output + n, 0.0f);
    const auto length = static_cast<float> (n);
    for (size_t k = 0; k < 3; ++k)
    {
        if (! used[k])
            continue;
        const auto* scratch = slotScratch[k].data();
        // The ramp stops one step short of its target, which the next span starts from. From 0 to
        // 1 over four samples the weights are 0, 0.25, 0.5, 0.75.
        const float step = (to[k] - from[k]) / length;
        for (int i = 0; i < n; ++i)
            output[i] += scratch[i] * (from[k] + static_cast<float> (i) * step);
    }
}

void AmpStage::processModels (juce::AudioBuffer<float>& span, int n, int numIn, float e, bool trueStereo) noexcept
{
    const auto* window = adoption.active();
    // The scratch buffers hold maxBlock samples, so a longer span is left unprocessed rather than
    // overrunning them.
    if (window == nullptr || n <= 0 || n > static_cast<int> (monoScratch.size()))
        return;

    const Weights from = adoption.slotWeights;
    const Weights to = AmpWindowAdoption::calculateAmpWeights (*window, e);

    if (trueStereo)
    {
        processTrueStereo (span, n, from, to);
    }
    else
    {
        const int inputs = std::max (1, std::min (numIn, span.getNumChannels()));
        auto* mono = monoScratch.data();
        std::copy (span.getReadPointer (0), span.getReadPointer (0) + n, mono);
        for (int ch = 1; ch < inputs; ++ch)
            juce::FloatVectorOperations::add (mono, span.getReadPointer (ch), n);
        // The inputs are averaged, so two equal channels give the same level as one.
        if (inputs > 1)
            juce::FloatVectorOperations::multiply (mono, 1.0f / static_cast<float> (inputs), n);

        blendChannel (mono, span.getWritePointer (0), false, from, to, n);
        for (int ch = 1; ch < span.getNumChannels(); ++ch)
            span.copyFrom (ch, 0, span, 0, 0, n);
    }

    adoption.slotWeights = to;
}

void AmpStage::processTrueStereo (juce::AudioBuffer<float>& span, int n, const Weights& from,
                                  const Weights& to) noexcept
{
    auto* left = span.getWritePointer (0);
    auto* right = span.getWritePointer (1);

    // The comparison must precede the blend, which overwrites the left input. It is bitwise, so
    // even 0.0 against -0.0 counts as different.
    if (std::memcmp (left, right, static_cast<size_t> (n) * sizeof (float)) == 0)
    {
        // Capped at the threshold, so the count cannot overflow on long dual-mono input.
        stereo.identicalCount = std::min (stereo.identicalCount + n, stereo.identicalThreshold);
        // Half a second of dual-mono input goes back to running the left models only.
        if (stereo.mode == 2 && stereo.identicalCount >= stereo.identicalThreshold)
            stereo.mode = 0;
    }
    else
    {
        stereo.identicalCount = 0;
        if (stereo.mode == 0)
        {
            // Copying the left state works only before the left models run on this span, so both
            // sides start it from the same point. After a successful copy true stereo starts at
            // once; if the copy fails, mode 1 hides the catching up behind a delayed fade.
            if (stereo.syncNeeded && syncRightAmpToLeft (*adoption.active()))
                stereo.syncNeeded = false;
            stereo.mode = stereo.syncNeeded ? 1 : 2;
            stereo.fadePosition = 0;
        }
    }

    blendChannel (left, left, false, from, to, n);

    if (stereo.mode == 0)
    {
        // The right models rest and fall behind; they are synchronised or faded in later.
        std::copy (left, left + n, right);
        stereo.syncNeeded = true;
        return;
    }

    blendChannel (right, right, true, from, to, n);

    if (stereo.mode == 1)
    {
        // The right models catch up during the delay, then the right channel fades from the
        // copied left result to its own.
        const auto length = static_cast<float> (stereo.fadeLength);
        for (int i = 0; i < n; ++i)
        {
            // Negative until the delay has passed, hence the clamp. At 48 kHz position 6720 gives
            // 0, 7680 gives 0.5 and 8640 gives 1.
            const float g =
                std::clamp (static_cast<float> (stereo.fadePosition - stereo.fadeDelay + i) / length, 0.0f, 1.0f);
            right[i] = left[i] + (right[i] - left[i]) * g;
        }
        stereo.fadePosition += n;
        if (stereo.fadePosition >= stereo.fadeDelay + stereo.fadeLength)
        {
            stereo.mode = 2;
            stereo.syncNeeded = false;
        }
    }
}

bool AmpStage::syncRightAmpToLeft (const AmpModelWindow& window) noexcept
{
    // A failure can leave some right models already copied; processTrueStereo then takes the fade
    // path, where the right side's output is held back at first.
    for (const auto& slot : window.slots)
        if (slot.left != nullptr && slot.right != nullptr
            && ! neural::wavenet::a2_fast::copy_state (*slot.right, *slot.left))
            return false;

    for (size_t k = 0; k < 3; ++k)
        if (! islands.right[k].copyStateFrom (islands.left[k]))
            return false;

    // The delay histories belong to the models' output, so they must move along with the model and
    // island state.
    alignment[1] = alignment[0];
    return true;
}

void AmpStage::processLevelAndCrossfade (juce::AudioBuffer<float>& span, int n, int numProc, float e,
                                         float gainValue) noexcept
{
    const auto* window = adoption.active();
    if (window == nullptr || n <= 0)
        return;

    const float reference = adoption.referenceCache.gainFor (ampReferenceMatchDb (window->variant(), e));
    // Ramping from the previous span's gain avoids a level step when the gain control moves.
    applyGainRamp (span, numProc, n, adoption.referenceGain, reference);
    adoption.referenceGain = reference;

    auto& fade = adoption.crossfade;
    if (fade.phase == 0)
        return;

    // A fade may end inside the span. With 64 samples remaining and a span of 256, m is 64 and the
    // other 192 samples get the constant gain below.
    const int m = std::min (std::max (1, fade.remaining), n);
    const float step = (fade.phase == 2 ? 1.0f : -1.0f) / static_cast<float> (std::max (1, fade.length));
    const float target = std::clamp (fade.gain + step * static_cast<float> (m), 0.0f, 1.0f);
    applyGainRamp (span, numProc, m, fade.gain, target);
    // After a completed fade-out the rest of the span stays silent, because the models of the next
    // window first run in the following span.
    const float rest = fade.phase == 1 ? 0.0f : target;
    for (int ch = 0; ch < std::min (numProc, span.getNumChannels()); ++ch)
        juce::FloatVectorOperations::multiply (span.getWritePointer (ch) + m, rest, n - m);
    fade.gain = target;
    fade.remaining -= m;

    if (fade.remaining > 0)
        return;
    if (fade.phase == 2)
    {
        fade = { 0, 1.0f, 0, fade.length };
        return;
    }
    // The swap happens at zero gain, so the change of models is inaudible. Without a pending
    // window the active one simply fades back in.
    if (const auto next = adoption.pending(); next != nullptr)
    {
        adoption.adoptAmpWindowImmediately (next, gainValue);
        adoption.dropPending();
    }
    fade.phase = 2;
    fade.remaining = std::max (1, fade.length);
    fade.gain = 0.0f;
}
