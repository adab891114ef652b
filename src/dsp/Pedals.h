#pragma once

#include "dsp/PedalBase.h"

// The ten pedals of the board. Each keeps the knob and switch values the processor pushes every
// span; their circuits arrive with the pedal models.
namespace grisal::dsp
{
class PedalScream : public PedalBase
{
public:
    void prepare (double sampleRate, int blockSize) noexcept { prepareBase (sampleRate, blockSize, 2); }

    // Recomputes only when a value or the reset count changed since the last call.
    void setParams (float drive, float tone, float level, float mix, bool focus) noexcept;

    float drive = 0.5f, tone = 0.5f, level = 0.75f, mix = 0.66f;
    bool focus = false;

private:
    std::int64_t cachedResetCount = -1;
};

// The Scream's circuit, driven fully wet with Focus off and more output.
class PedalMerciless : public PedalScream
{
};

class PedalSnarl : public PedalBase
{
public:
    void prepare (double sampleRate, int blockSize) noexcept { prepareBase (sampleRate, blockSize, 2); }
    void setParams (float newDist, float newTone, float newLevel, float newMix, bool newMode) noexcept;

    float dist = 0.5f, tone = 0.5f, level = 0.75f, mix = 0.66f;
    bool mode = false;
};

class PedalHyper : public PedalBase
{
public:
    void prepare (double sampleRate, int blockSize) noexcept { prepareBase (sampleRate, blockSize, 2); }
    void setParams (float newFuzz, float newTone, float newBurn, float newMix, bool newMode) noexcept;

    float fuzz = 0.5f, tone = 0.5f, burn = 0.0f, mix = 0.66f;
    bool mode = false;
};

class PedalChaos : public PedalBase
{
public:
    void prepare (double sampleRate, int blockSize) noexcept { prepareBase (sampleRate, blockSize, 2); }
    void setParams (float newDist, float newLow, float newHigh, float newLevel, float newMix, bool newMode) noexcept;

    float dist = 0.5f, low = 0.5f, high = 0.5f, level = 0.75f, mix = 0.66f;
    bool mode = false;
};

class PedalOdx : public PedalBase
{
public:
    void prepare (double sampleRate, int blockSize) noexcept { prepareBase (sampleRate, blockSize, 2); }
    void setParams (float newDrive, float newTone, float newLevel, float newBass, bool newPush) noexcept;

    float drive = 0.5f, tone = 0.5f, level = 0.75f, bass = 0.5f;
    bool push = false;
};

class PedalSwole : public PedalBase
{
public:
    void prepare (double sampleRate, int blockSize) noexcept { prepareBase (sampleRate, blockSize, 2); }
    void setParams (float newLoudness, float newFilter, float newSustain, float newMix, bool newCrunch,
                    bool newScoop) noexcept;

    float loudness = 0.75f, filter = 0.5f, sustain = 0.5f, mix = 0.66f;
    bool crunch = false, scoop = true;
};

class PedalZivIrod : public PedalBase
{
public:
    void prepare (double sampleRate, int blockSize) noexcept { prepareBase (sampleRate, blockSize, 2); }
    void setParams (float newGain, float newTreble, float newOutput) noexcept;

    float gain = 0.5f, treble = 0.5f, output = 0.5f;
};

// VOR octave pedal: the processor writes the three voice gains and the tone directly.
class PedalPog : public PedalBase
{
public:
    void prepare (double sampleRate, int blockSize) noexcept { prepareBase (sampleRate, blockSize, 0); }
    void designFilters() noexcept {}

    float subGain = 0.5f, upGain = 0.5f, dryGain = 1.0f, tone = 0.5f;
};

class PedalZorvChorus : public PedalBase
{
public:
    struct Settings
    {
        float level = 1.0f;
        float intensity = 0.4f;
        float depth = 0.5f;
        float rate = 0.3f;
        float vibrato = 0.0f;
        float highSensitivity = 1.0f;
        float dryGain = 1.0f;
        float wetGain = 1.0f;
        float correlation = 0.0f;
    };

    void prepare (double sampleRate, int blockSize) noexcept { prepareBase (sampleRate, blockSize, 0); }

    void reset() noexcept override
    {
        PedalBase::reset();
        snap = true;
    }

    Settings target;
    Settings smoothed;
    // Set by a reset: the processor copies the targets into the smoothed values and clears it.
    bool snap = true;
};
} // namespace grisal::dsp
