#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/common/LogCoshClipper.h"
#include "dsp/common/OnePole.h"
#include "dsp/pedals/Oversampler.h"

#include <array>

namespace grisal::dsp
{
// The amp boost stage for one channel, in two halves around the amp models: processPre shapes
// what goes into the models (a low cut, a presence lift and three oversampled soft-clipping
// stages with make-up gain), processPost what comes out (a low cut, one oversampled soft clip, a
// high cut, a low shelf and a trim). One drive amount shapes everything; 0 is neutral.
//
// The processor moves the amount: previousAmount is where the span starts, amount where it ends,
// and configure() redesigns the filters for amount.
class BoostDrive
{
public:
    static constexpr std::array<float, 3> kStageGain { 1.9f, 2.3f, 2.8f };
    static constexpr std::array<float, 3> kStageBias { 0.3f, 0.18f, 0.1f };
    // At a = 0, 0.1, ..., 1; the twelfth entry is never reached.
    static constexpr std::array<float, 12> kDriveMakeupDb { 0.0f, 1.0f, 2.4f, 3.6f, 4.7f,  4.9f,
                                                            4.5f, 3.5f, 2.0f, 0.2f, -0.8f, 0.0f };

    // Allocates; clears every state and configures for the current amount.
    void prepare (double newSampleRate, int newMaxBlock);
    void configure() noexcept;

    // One channel of a span, in place.
    void processPre (float* samples, int n) noexcept;
    void processPost (float* samples, int n) noexcept;

    // The level after the pre stages and after the post stages at an amount.
    static float makeupGain (float amount) noexcept;
    static float postTrim (float amount) noexcept;

    float previousAmount = 0.0f;
    float amount = 0.0f;

private:
    struct DriveStage
    {
        LogCoshClipper clipper;
        DcBlocker dc;
        Biquad lowCut, highCut;
    };

    void inPieces (float* samples, int n, void (BoostDrive::*span) (float*, int) noexcept) noexcept;
    void processPreSpan (float* samples, int n) noexcept;
    void processPostSpan (float* samples, int n) noexcept;
    void clear() noexcept;
    float amountAt (int index, int count) const noexcept;

    double sampleRate = 48000.0;
    double oversampledRate = 192000.0;
    Oversampler preOversampler, postOversampler;

    DcBlocker preInputDc, preOutputDc, postOutputDc;
    Biquad preInputCut, prePresence, preOutputCut;
    std::array<DriveStage, 3> stages;
    LogCoshClipper postClipper;
    Biquad postInputCut, postHighCut, postShelf;
};
} // namespace grisal::dsp
