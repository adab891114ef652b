/*
 * Runs the chosen cabinet over each span and hides every change of choice behind a fade. process
 * compares the requested slot with the one in use and moves the phase, then convolves, ramps to
 * the final-path gain and lets applyFade shape the output and end the phase. The convolver keeps
 * running while the output is silenced, which is how a new one fills with current input. Slots
 * count from 1 with 0 for no cabinet, while CabinetIrs counts its designed cabinets from 0.
 * prepare must run first, as it takes the user convolver and sets the block size that paces the
 * fades.
 */
#include "core/cabinet/CabinetStage.h"

#include "core/cabinet/FinalPathTransferTable.h"
#include "core/chain/GainRamp.h"
#include "dsp/common/SampleGuard.h"

#include <array>
#include <cmath>

namespace
{
// Indexed by r, including 0 for no cabinet; the balance table below starts at r = 1.
constexpr std::array<float, 4> kAmpBypassPathUnityGainDb { 0.0f, -6.674398f, -6.385673f, -6.342528f };
constexpr std::array<float, 3> kKavAmpCabBalanceDb { 0.0f, -0.3f, -0.35f };

constexpr int numGainSteps = 65;
using GainRow = FinalPathTable::value_type::value_type;

float valueAt (const GainRow& row, float e) noexcept
{
    // Maps gain positions 1..9 to steps 0..64 and interpolates. Position 2.3 gives u = 10.4, so
    // entry 10 plus 0.4 of the way to entry 11. Position 9 gives k = 64, where there is no next
    // entry and the difference is 0.
    const float u = e < 1.0f ? 0.0f : 8.0f * (std::min (e, 9.0f) - 1.0f);
    const int k = juce::jlimit (0, numGainSteps - 1, static_cast<int> (std::floor (u)));
    const int k1 = std::min (k, numGainSteps - 2) + 1;
    const auto uk = static_cast<size_t> (k);
    const float difference = k < numGainSteps - 1 ? row[static_cast<size_t> (k1)] - row[uk] : 0.0f;
    return row[uk] + (u - static_cast<float> (k)) * difference;
}

float rawValue (const std::atomic<float>* value, float fallback) noexcept
{
    return value != nullptr ? value->load (std::memory_order_relaxed) : fallback;
}
} // namespace

CabinetStage::CabinetStage (CabinetIrs& i, const zorvamp::CabMicResponse& m, const std::atomic<float>* choice,
                            const std::atomic<float>* enable) noexcept
    : irs (i), mics (m), irChoice (choice), irEnable (enable)
{
}

float CabinetStage::finalPathDb (int r, const AmpState& amp) noexcept
{
    // Must come before the clamp, which would turn slot 4 into cabinet 3.
    if (r == userSlot)
        return 0.0f;
    r = juce::jlimit (0, 3, r);
    const auto v = static_cast<size_t> (juce::jlimit (0, 3, amp.variant));
    const float base = amp.playing ? valueAt (kFinalPathTransferMatchDb[static_cast<size_t> (r)][v], amp.gainPosition)
                                   : kAmpBypassPathUnityGainDb[static_cast<size_t> (r)];
    // With the amp not playing, r = 2 gives -6.385673 - 0.3 - 6.6, about -13.29 dB, and r = 0
    // gives -6.5 dB.
    return r == 0 ? base - 6.5f : base + kKavAmpCabBalanceDb[static_cast<size_t> (r - 1)] - 6.6f;
}

int CabinetStage::requestedSlot() const noexcept
{
    // Rounds to the nearest slot, so 2.6 means 3; a null parameter means slot 1.
    return juce::jlimit (1, userSlot, static_cast<int> (rawValue (irChoice, 1.0f) + 0.5f));
}

bool CabinetStage::hasConvolver (int slot) const noexcept
{
    // The user slot is judged by the copy held here, not by what the owner has published, so that
    // copy must be refreshed before asking.
    return slot == userSlot ? seenUserConvolver != nullptr : irs.designedConvolver (slot - 1) != nullptr;
}

int CabinetStage::fillLength (int slot) const noexcept
{
    if (slot == userSlot)
        return seenUserConvolver != nullptr ? seenUserConvolver->getCurrentIRSize() + seenUserConvolver->getLatency()
                                            : 0;
    const auto* convolver = irs.designedConvolver (slot - 1);
    return convolver != nullptr ? convolver->getCurrentIRSize() + convolver->getLatency() : 0;
}

void CabinetStage::prepare (int newBlockSize, const AmpState& amp) noexcept
{
    blockSize = juce::jmax (1, newBlockSize);
    // The generation first: a replacement in between is picked up by the next span.
    seenUserGeneration = irs.getUserConvolverGeneration();
    seenUserConvolver = irs.loadUserConvolver();
    slotInUse = requestedSlot();
    active = rawValue (irEnable, 1.0f) > 0.5f && hasConvolver (slotInUse);
    finalPathCache.valid = false;
    // Set straight to the target, so the first span's ramp starts and ends at the same gain.
    finalPathGain = finalPathCache.gainFor (finalPathDb (active ? slotInUse : 0, amp));
    phase = FadePhase::steady;
    fadeGain = 1.0f;
    waitSamples = 0;
}

// Called while the output is silent, with next either 0 or equal to slot. Going to no cabinet
// waits just one block and leaves slotInUse as it was. With a block of 512 and a response of 24000
// samples without latency, the wait is 24000; with a block of 64 and a response of 100 it is 256.
void CabinetStage::switchTo (int next, int slot) noexcept
{
    const int minimumWait = minimumWaitInBlocks * blockSize;
    active = next != 0;
    waitSamples = minimumWait;
    if (! active)
        return;

    slotInUse = slot;
    // Silent until the new convolver holds a whole response's worth of the current input.
    if (hasConvolver (slot))
        waitSamples = juce::jmax (minimumWait, 256, fillLength (slot));
}

CabinetStage::Result CabinetStage::process (juce::AudioBuffer<float>& span, int numProc, const AmpState& amp) noexcept
{
    const int n = span.getNumSamples();
    const int c = span.getNumChannels();

    const int slot = requestedSlot();
    // Loaded only when replaced. The previous convolver is never released here: a replaced one
    // is kept by its owner until the audio thread has let go of it.
    if (const int generation = irs.getUserConvolverGeneration(); generation != seenUserGeneration)
    {
        seenUserGeneration = generation;
        seenUserConvolver = irs.loadUserConvolver();
    }
    // Disabled and missing convolver both give 0, so a user slot without a file passes the signal
    // on without convolution.
    const int next = rawValue (irEnable, 1.0f) > 0.5f && hasConvolver (slot) ? slot : 0;
    const int current = active ? slotInUse : 0;

    // Only the phase changes here; the old slot stays in use through the fade out, and switchTo
    // changes it once the gain is 0.
    switch (phase)
    {
        case FadePhase::steady:
            if (next != current)
                phase = FadePhase::fadingOut;
            break;
        case FadePhase::fadingOut:
            // The choice came back before silence: fade in again from the gain reached, without a
            // jump.
            if (next == current)
                phase = FadePhase::fadingIn;
            break;
        case FadePhase::fadingIn:
            if (next != current)
            {
                // At zero gain the switch can happen at once; otherwise what is already audible
                // has to fade out first.
                if (fadeGain <= 0.0f)
                {
                    phase = FadePhase::waiting;
                    switchTo (next, slot);
                }
                else
                {
                    phase = FadePhase::fadingOut;
                }
            }
            break;
        case FadePhase::waiting:
            // This also catches a choice that changes during the wait, which starts the wait
            // afresh. If the choice has returned just after a fade out, waitSamples is 0 and the
            // silence ends with this span.
            if (next != current)
                switchTo (next, slot);
            else if (waitSamples <= 0)
                waitSamples = 1;
            break;
    }

    Result result { numProc, false };
    int r = 0;
    // active can still be true when the user convolver has just been replaced by null. Without the
    // second test convolve would dereference it; with it, the fade out runs on the unconvolved
    // signal at the r = 0 level.
    if (active && hasConvolver (slotInUse))
    {
        if (slotInUse != userSlot && c >= 2)
        {
            const auto s = mics.readSettings();
            result.stereo = irs.hasStereoOutput() && s.stereo && s.mic2Enabled;
        }
        if (result.stereo)
        {
            // A mono signal so far fills channel 0 only, so it is copied to feed both sides of the
            // stereo cabinet.
            if (result.numProc == 1 && n >= 1)
                span.copyFrom (1, 0, span, 0, 0, n);
            result.numProc = 2;
        }
        // Runs in the waiting phase too, although applyFade then clears the result: this fills the
        // new convolver.
        convolve (span, result.numProc, slotInUse);
        r = slotInUse;
    }

    const float target = finalPathCache.gainFor (finalPathDb (r, amp));
    // Ramps from the last span's gain, so a change of slot, variant or gain position makes no
    // step.
    applyGainRamp (span, result.numProc, n, finalPathGain, target);
    finalPathGain = target;

    applyFade (span, result.numProc);
    return result;
}

void CabinetStage::convolve (juce::AudioBuffer<float>& span, int numChannels, int slot) noexcept
{
    const int n = span.getNumSamples();
    auto block = juce::dsp::AudioBlock<float> (span).getSubsetChannelBlock (
        0, static_cast<size_t> (juce::jmin (numChannels, span.getNumChannels())));

    // The engines keep a response's length of past input: bad values there would play for good.
    if (slot != userSlot)
    {
        auto& convolver = *irs.designedConvolver (slot - 1);
        convolver.process (juce::dsp::ProcessContextReplacing<float> (block));
        grisal::dsp::sampleGuard::recoverIfNotFinite (span, numChannels, n, [&convolver] { convolver.reset(); });
        return;
    }

    // The user convolver is prepared for pieces of this size, not for the span.
    auto& convolution = *seenUserConvolver;
    constexpr int piece = CabinetIrs::convolutionPiece;
    // A span of 40 samples is played as 16, 16 and 8.
    for (int start = 0; start < n; start += piece)
    {
        auto sub = block.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (juce::jmin (piece, n - start)));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (sub));
    }
    grisal::dsp::sampleGuard::recoverIfNotFinite (span, numChannels, n, [&convolution] { convolution.reset(); });
}

void CabinetStage::applyFade (juce::AudioBuffer<float>& span, int numChannels) noexcept
{
    const int n = span.getNumSamples();
    // With a block of 512 a fade lasts 1024 samples: a span of 256 moves the gain by 0.25, a span
    // of 1 by about 0.001.
    const float step = static_cast<float> (n) / static_cast<float> (juce::jmax (1, fadeLengthInBlocks * blockSize));

    switch (phase)
    {
        case FadePhase::fadingOut:
        {
            const float t = juce::jmax (0.0f, fadeGain - step);
            applyGainRamp (span, numChannels, n, fadeGain, t);
            fadeGain = t;
            if (t <= 0.0f)
            {
                // The real wait is set by switchTo in the next process call, which sees the phase
                // and the differing slot.
                waitSamples = 0;
                phase = FadePhase::waiting;
            }
            break;
        }
        case FadePhase::waiting:
        {
            for (int ch = 0; ch < juce::jmin (numChannels, span.getNumChannels()); ++ch)
                span.clear (ch, 0, n);
            // The wait ends on a span boundary. With 512 to wait and spans of 200, the count goes
            // 512, 312, 112; the third span is still cleared, and the fade in starts with the
            // fourth.
            const int before = waitSamples;
            waitSamples -= n;
            if (before <= n)
                phase = FadePhase::fadingIn;
            break;
        }
        case FadePhase::fadingIn:
        {
            const float t = juce::jmin (1.0f, fadeGain + step);
            applyGainRamp (span, numChannels, n, fadeGain, t);
            fadeGain = t;
            if (t >= 1.0f)
            {
                phase = FadePhase::steady;
                fadeGain = 1.0f;
            }
            break;
        }
        case FadePhase::steady:
            break;
    }
}
