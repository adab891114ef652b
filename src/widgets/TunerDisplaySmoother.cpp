/*
 * Converts a frequency to a fractional note number, settles on a note, then eases the cents
 * towards it. Each update() builds on the state left by the one before.
 */
#include "widgets/TunerDisplaySmoother.h"

#include "widgets/DesignRounding.h"

#include <juce_core/juce_core.h>

#include <cmath>

void TunerDisplaySmoother::update (float hz, float dtMs) noexcept
{
    const float dt = juce::jlimit (1.0f, 100.0f, dtMs);
    if (! std::isfinite (hz) || hz > 1000.0f || hz < 38.0f)
    {
        // A bad reading drops the waiting note at once, while the shown note stays.
        pendingNote = -1;
        pendingTime = 0.0f;
        invalidTime += dt;
        if (invalidTime >= 100.0f)
        {
            note = -1;
            cents = 0.0f;
            inTune = false;
            pendingTime = 0.0f;
            invalidTime = 0.0f;
        }
        return;
    }

    invalidTime = 0.0f;
    // 440 Hz gives 69; 445 Hz gives 69.196, so 19.6 cents above A.
    const float m = 12.0f * std::log2 (hz / 440.0f) + 69.0f;
    const int nearestNote = designRound::nearest (m);
    int chosen = note;
    bool jump = false;
    if (note < 0)
    {
        chosen = nearestNote;
        jump = true;
    }
    else if (std::abs (m - (float) note) >= 0.55f)
    {
        // A new note has to last before it is shown.
        if (nearestNote == pendingNote)
            pendingTime += dt;
        else
        {
            pendingNote = nearestNote;
            pendingTime = dt;
        }
        // The early return leaves the shown note and cents frozen while the new note waits.
        if (pendingTime < 50.0f)
            return;
        chosen = nearestNote;
        jump = true;
    }

    pendingNote = -1;
    pendingTime = 0.0f;
    const float c = juce::jlimit (-50.0f, 50.0f, (m - (float) chosen) * 100.0f);
    float limit = 1.0f;
    if (jump)
        cents = c;
    else
    {
        // Scaling by elapsed time keeps the speed independent of the tick rate: 100 ms covers 63
        // percent of the gap.
        cents += (1.0f - std::exp (-dt / 100.0f)) * (c - cents);
        limit = inTune ? 2.0f : 1.0f;
    }
    note = chosen;
    inTune = std::abs (cents) <= limit;
}

const char* TunerDisplaySmoother::noteName (int n) noexcept
{
    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The second modulo keeps negative numbers in range: -1 gives 11, "B".
    return names[((n % 12) + 12) % 12];
}
