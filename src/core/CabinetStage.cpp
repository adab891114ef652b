/*
 * Convolves each span with the chosen cabinet response, or with none, and trims the level to match
 * across the choices. prepare puts a choice into use at once. After that, process compares the
 * requested slot with the one in use and swaps only in silence: fade out, swap while the output is
 * cleared, wait until the new convolver is filled, fade in. process moves the phase on before
 * convolving and applyFade moves it on afterwards, so both share phase, fadeGain and waitSamples.
 */
#include "core/CabinetStage.h"

#include "core/GainRamp.h"

#include <array>
#include <cmath>

namespace
{
// Indexed by cabinet number, 0 for none; used in place of the transfer table while the amp is not
// playing.
constexpr std::array<float, 4> kAmpBypassPathUnityGainDb { 0.0f, -6.674398f, -6.385673f, -6.342528f };
constexpr std::array<float, 3> kKavAmpCabBalanceDb { 0.0f, -0.3f, -0.35f };

constexpr int numGainSteps = 65;
using GainRow = std::array<float, numGainSteps>;

// Level matches at the whole gain positions 1 .. 9, per cabinet 1 .. 3 and amp variant.
constexpr float kWholePositionMatchDb[3][4][9] {
    { { -10.1464f, -11.3078f, -11.092f, -8.82297f, -6.46391f, -1.39101f, -4.4447f, -6.90687f, -5.82199f },
      { -2.61069f, -7.11819f, -8.41866f, -10.7241f, -11.5209f, -13.3338f, -13.3467f, -13.345f, -13.327f },
      { -5.41656f, -4.51018f, -4.79774f, -5.34569f, -8.4327f, -12.9363f, -13.3231f, -13.3272f, -13.3167f },
      { -13.2868f, -13.1306f, -12.8727f, -12.5403f, -12.2641f, -13.3242f, -13.3276f, -13.3075f, -13.3178f } },
    { { -10.8576f, -12.1197f, -11.9557f, -9.7751f, -7.07834f, -0.98543f, -3.24605f, -6.45013f, -5.1293f },
      { -2.51807f, -6.86932f, -8.16735f, -10.4677f, -11.2614f, -13.066f, -13.0778f, -13.0724f, -13.0594f },
      { -6.02333f, -3.73956f, -4.09978f, -5.09775f, -8.18295f, -12.6814f, -13.0657f, -13.0694f, -13.0568f },
      { -13.0411f, -12.8344f, -12.5709f, -12.232f, -11.9471f, -13.0045f, -13.0047f, -12.9827f, -12.9982f } },
    { { -9.61691f, -10.6943f, -10.6868f, -8.61588f, -5.86416f, -0.862847f, -3.88193f, -7.13068f, -5.73217f },
      { -3.38969f, -7.90312f, -9.2064f, -11.5147f, -12.3133f, -14.1283f, -14.136f, -14.1379f, -14.123f },
      { -4.81247f, -4.34504f, -5.12708f, -6.12314f, -9.21448f, -13.7251f, -14.1177f, -14.1211f, -14.109f },
      { -14.0833f, -13.894f, -13.639f, -13.3102f, -13.0361f, -14.0986f, -14.0986f, -14.0902f, -14.098f } },
};

// Eighth steps of the gain position, straight lines between the whole positions; no cabinet
// (r = 0) needs no match.
constexpr auto makeFinalPathTable()
{
    std::array<std::array<GainRow, 4>, 4> table {};
    for (int r = 1; r < 4; ++r)
        for (int v = 0; v < 4; ++v)
            for (int k = 0; k < numGainSteps; ++k)
            {
                // Example: k = 12 gives whole 1 and a fraction of 4/8, so cabinet 1 with variant 0
                // gets the midpoint of -11.3078 and -11.092, which is -11.1999. The last step, k =
                // 64, has no following entry and uses its own value as next.
                const int whole = k / 8;
                const float* row = kWholePositionMatchDb[r - 1][v];
                const float next = whole < 8 ? row[whole + 1] : row[whole];
                table[static_cast<size_t> (r)][static_cast<size_t> (v)][static_cast<size_t> (k)] =
                    row[whole] + static_cast<float> (k % 8) / 8.0f * (next - row[whole]);
            }
    return table;
}

constexpr auto kFinalPathTransferMatchDb = makeFinalPathTable();

float valueAt (const GainRow& row, float e) noexcept
{
    // e = 6.3 gives u = 42.4: entry 42 plus 0.4 of the way to entry 43. Positions outside 1 .. 9
    // are held at the ends of the row.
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

// The user slot gets no trim, and is tested before the clamp because that would turn any slot
// above 3 into cabinet 3. Example: cabinet 2, variant 0 at gain 6 gives -0.98543 - 0.3 - 6.6 =
// -7.88543 dB. With no cabinet both bases are 0, so the result is -6.5 dB whether or not the amp
// plays.
float CabinetStage::finalPathDb (int r, const AmpState& amp) noexcept
{
    if (r == userSlot)
        return 0.0f;
    r = juce::jlimit (0, 3, r);
    const auto v = static_cast<size_t> (juce::jlimit (0, 3, amp.variant));
    const float base = amp.playing ? valueAt (kFinalPathTransferMatchDb[static_cast<size_t> (r)][v], amp.gainPosition)
                                   : kAmpBypassPathUnityGainDb[static_cast<size_t> (r)];
    return r == 0 ? base - 6.5f : base + kKavAmpCabBalanceDb[static_cast<size_t> (r - 1)] - 6.6f;
}

int CabinetStage::requestedSlot() const noexcept
{
    // Adding 0.5 before the cast rounds to the nearest slot, so 2.9999 is 3; without a pointer
    // slot 1 is used.
    return juce::jlimit (1, userSlot, static_cast<int> (rawValue (irChoice, 1.0f) + 0.5f));
}

CabinetIrs::Convolution* CabinetStage::convolverFor (int slot) const noexcept
{
    // Slots count from 1, the designed convolvers from 0. process and prepare treat a null result
    // as no cabinet.
    return slot == userSlot ? seenUserConvolver.get() : irs.designedConvolver (slot - 1);
}

void CabinetStage::prepare (int newBlockSize, const AmpState& amp) noexcept
{
    blockSize = juce::jmax (1, newBlockSize);
    // The generation first: a replacement in between is picked up by the next span.
    seenUserGeneration = irs.getUserConvolverGeneration();
    seenUserConvolver = irs.loadUserConvolver();
    slotInUse = requestedSlot();
    active = rawValue (irEnable, 1.0f) > 0.5f && convolverFor (slotInUse) != nullptr;
    finalPathCache.valid = false;
    finalPathGain = finalPathCache.gainFor (finalPathDb (active ? slotInUse : 0, amp));
    phase = FadePhase::steady;
    fadeGain = 1.0f;
    waitSamples = 0;
}

// Called only for a span that applyFade will clear, because the convolver changes abruptly here.
// Example: a 2048-sample response without latency waits for at least 2048 samples. With no cabinet
// there is nothing to fill, so the minimum wait is enough.
void CabinetStage::switchTo (int next, int slot) noexcept
{
    const int minimumWait = minimumWaitInBlocks * blockSize;
    active = next != 0;
    waitSamples = minimumWait;
    if (! active)
        return;

    slotInUse = slot;
    // Silent until the new convolver holds a whole response's worth of the current input.
    if (const auto* convolution = convolverFor (slot))
        waitSamples = juce::jmax (minimumWait, 256, convolution->getCurrentIRSize() + convolution->getLatency());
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
    // 0 stands for no cabinet, so a slot without a convolver fades over to the unconvolved signal
    // just as switching off does.
    const int next = rawValue (irEnable, 1.0f) > 0.5f && convolverFor (slot) != nullptr ? slot : 0;
    const int current = active ? slotInUse : 0;

    switch (phase)
    {
        case FadePhase::steady:
            if (next != current)
                phase = FadePhase::fadingOut;
            break;
        case FadePhase::fadingOut:
            // The choice came back during the fade-out: rise again from the gain reached so far.
            if (next == current)
                phase = FadePhase::fadingIn;
            break;
        case FadePhase::fadingIn:
            if (next != current)
            {
                // At gain 0 nothing of the current slot is heard yet, so the swap can happen at
                // once; from a higher gain it has to fade out first.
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
            // A further change restarts the wait for the newer choice. If the choice returned to
            // the slot still in use, its convolver has kept running and one silent span is enough.
            if (next != current)
                switchTo (next, slot);
            else if (waitSamples <= 0)
                waitSamples = 1;
            break;
    }

    Result result { numProc, false };
    int r = 0;
    // Runs in every phase: the old convolver keeps sounding through the fade-out, and the new one
    // takes in input while its output is still cleared.
    if (auto* convolution = active ? convolverFor (slotInUse) : nullptr)
    {
        if (slotInUse != userSlot && c >= 2)
        {
            const auto s = mics.readSettings();
            result.stereo = irs.hasStereoOutput() && s.stereo && s.mic2Enabled;
        }
        if (result.stereo)
        {
            // A mono chain fills only channel 0; the second channel needs the same input before
            // the stereo convolution.
            if (result.numProc == 1 && n >= 1)
                span.copyFrom (1, 0, span, 0, 0, n);
            result.numProc = 2;
        }
        convolve (span, result.numProc, *convolution);
        r = slotInUse;
    }

    // r is still 0 if no convolver ran. The change of level at a swap falls in a span that
    // applyFade clears below.
    const float target = finalPathCache.gainFor (finalPathDb (r, amp));
    applyGainRamp (span, result.numProc, n, finalPathGain, target);
    finalPathGain = target;

    applyFade (span, result.numProc);
    return result;
}

void CabinetStage::convolve (juce::AudioBuffer<float>& span, int numChannels,
                             CabinetIrs::Convolution& convolution) noexcept
{
    const int n = span.getNumSamples();
    // At least 1, or the loop would never advance. A 300-sample span with pieces of 128 runs as
    // 128, 128 and 44.
    const int piece = juce::jmax (1, irs.getConvolutionBlockSize());
    auto block = juce::dsp::AudioBlock<float> (span).getSubsetChannelBlock (
        0, static_cast<size_t> (juce::jmin (numChannels, span.getNumChannels())));

    // The convolvers are prepared for pieces of this size, not for the span.
    for (int start = 0; start < n; start += piece)
    {
        auto sub = block.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (juce::jmin (piece, n - start)));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (sub));
    }
}

void CabinetStage::applyFade (juce::AudioBuffer<float>& span, int numChannels) noexcept
{
    const int n = span.getNumSamples();
    // The share of a whole fade that this span covers: 256 samples of a 1024-sample fade move the
    // gain by 0.25.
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
                waitSamples = 0;
                phase = FadePhase::waiting;
            }
            break;
        }
        case FadePhase::waiting:
        {
            for (int ch = 0; ch < juce::jmin (numChannels, span.getNumChannels()); ++ch)
                span.clear (ch, 0, n);
            // With 600 samples to wait and spans of 256, the count goes 600, 344, 88; the third
            // span ends the wait and the fade-in starts with the next one.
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
