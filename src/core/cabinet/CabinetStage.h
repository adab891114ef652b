#pragma once

#include "core/cabinet/CabMicResponse.h"
#include "core/cabinet/CabinetIrs.h"
#include "core/chain/DecibelGainCache.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

// The cabinet step of one span: which convolver plays, the click-free switch between cabinets
// (fade out, silence while the new convolver fills, fade in), the stereo cabinet, and the
// final-path gain that levels the result across cabinets, amp variants and gain positions.
// Audio thread only, apart from prepare.
class CabinetStage
{
public:
    static constexpr int userSlot = 4;

    // What the amp stage hands over besides the span.
    struct AmpState
    {
        float gainPosition = 1.0f; // the effective gain value, 1 .. 9
        int variant = 0;           // bank + 2 x boost
        bool playing = false;      // an active window exists and "ampbypass" is off
    };

    struct Result
    {
        int numProc = 1;
        bool stereo = false;
    };

    enum class FadePhase
    {
        steady,
        fadingOut,
        waiting,
        fadingIn,
    };

    CabinetStage (CabinetIrs& irs, const zorvamp::CabMicResponse& mics, const std::atomic<float>* irChoice,
                  const std::atomic<float>* irEnable) noexcept;

    // After the convolvers are prepared: adopts the current choice and its final-path gain
    // without a fade or ramp.
    void prepare (int blockSize, const AmpState& amp) noexcept;

    // Convolves numProc channels of the span in place (two for a stereo cabinet).
    Result process (juce::AudioBuffer<float>& span, int numProc, const AmpState& amp) noexcept;

    // Level in dB after the cabinet slot r (0 = none, 4 = user file).
    static float finalPathDb (int r, const AmpState& amp) noexcept;

    int getSlotInUse() const noexcept { return slotInUse; }
    bool isActive() const noexcept { return active; }
    FadePhase getFadePhase() const noexcept { return phase; }
    float getFadeGain() const noexcept { return fadeGain; }
    float getFinalPathGain() const noexcept { return finalPathGain; }

    // The switch is paced in samples so that a run of tiny spans (split at MIDI events)
    // neither shortens the fades nor stretches the silence.
    static constexpr int fadeLengthInBlocks = 2;
    static constexpr int minimumWaitInBlocks = 1;

private:
    int requestedSlot() const noexcept;
    bool hasConvolver (int slot) const noexcept;
    // The samples a convolver must hear before it plays a whole response.
    int fillLength (int slot) const noexcept;
    void switchTo (int next, int slot) noexcept;
    void convolve (juce::AudioBuffer<float>& span, int numChannels, int slot) noexcept;
    void applyFade (juce::AudioBuffer<float>& span, int numChannels) noexcept;

    CabinetIrs& irs;
    const zorvamp::CabMicResponse& mics;
    const std::atomic<float>* irChoice;
    const std::atomic<float>* irEnable;

    std::shared_ptr<CabinetIrs::Convolution> seenUserConvolver;
    int seenUserGeneration = 0;
    int slotInUse = 1;
    bool active = true;
    float finalPathGain = 1.0f;
    DecibelGainCache finalPathCache;

    int blockSize = 512;
    FadePhase phase = FadePhase::steady;
    float fadeGain = 1.0f;
    int waitSamples = 0;
};
