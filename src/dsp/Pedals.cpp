/*
 * Takes the control values of the pedals into their fields. PedalScream also derives the mix and
 * level targets of the shared base from them and skips the work when nothing changed; the other
 * setters only store what they are given.
 */
#include "dsp/Pedals.h"

#include <cmath>

namespace grisal::dsp
{
void PedalScream::setParams (float newDrive, float newTone, float newLevel, float newMix, bool newFocus) noexcept
{
    // The reset count is part of the comparison, so the first call after a reset recomputes the
    // targets even with the same settings.
    if (cachedResetCount == resetCount && newDrive == drive && newTone == tone && newLevel == level && newMix == mix
        && newFocus == focus)
        return;

    cachedResetCount = resetCount;
    drive = newDrive;
    tone = newTone;
    level = newLevel;
    mix = newMix;
    focus = newFocus;

    // Only the target is clamped; the field keeps the raw value, which the comparison above needs
    // to recognise a repeated call. For the level, 0.75 gives -12 + 12 = 0 dB, a gain of 1.
    mixTarget = juce::jlimit (0.0f, 1.0f, mix);
    // Level runs from -12 dB at 0 to +4 dB at 1.
    levelTarget = juce::Decibels::decibelsToGain (-12.0f + 16.0f * juce::jlimit (0.0f, 1.0f, level));
}

// The mix is stored without reaching mixTarget, which keeps the value it had.
void PedalSnarl::setParams (float newDist, float newTone, float newLevel, float newMix, bool newMode) noexcept
{
    dist = newDist;
    tone = newTone;
    level = newLevel;
    mix = newMix;
    mode = newMode;
}

void PedalHyper::setParams (float newFuzz, float newTone, float newBurn, float newMix, bool newMode) noexcept
{
    fuzz = newFuzz;
    tone = newTone;
    burn = newBurn;
    mix = newMix;
    mode = newMode;
}

void PedalChaos::setParams (float newDist, float newLow, float newHigh, float newLevel, float newMix,
                            bool newMode) noexcept
{
    dist = newDist;
    low = newLow;
    high = newHigh;
    level = newLevel;
    mix = newMix;
    mode = newMode;
}

void PedalOdx::setParams (float newDrive, float newTone, float newLevel, float newBass, bool newPush) noexcept
{
    drive = newDrive;
    tone = newTone;
    level = newLevel;
    bass = newBass;
    push = newPush;
}

void PedalSwole::setParams (float newLoudness, float newFilter, float newSustain, float newMix, bool newCrunch,
                            bool newScoop) noexcept
{
    loudness = newLoudness;
    filter = newFilter;
    sustain = newSustain;
    mix = newMix;
    crunch = newCrunch;
    scoop = newScoop;
}

// Like PedalOdx, this pedal takes no mix.
void PedalZivIrod::setParams (float newGain, float newTreble, float newOutput) noexcept
{
    gain = newGain;
    treble = newTreble;
    output = newOutput;
}
} // namespace grisal::dsp
