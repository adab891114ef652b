#pragma once

// Turns the tuner's readings into what the panel shows: a note that changes only when a new one
// has been heard for 50 ms (and with 0.05 semitone of hysteresis beyond the half-way point),
// cents smoothed over 100 ms, and an in-tune state that needs 1 cent to light and 2 to go out.
// Readings that are no pitch blank the display only after 100 ms of them.
struct TunerDisplaySmoother
{
    int note = -1;      // MIDI note number shown; -1 for none
    float cents = 0.0f; // deviation from the note, -50..50
    bool inTune = false;
    int pendingNote = -1; // a different note heard but not shown yet
    float pendingTime = 0.0f;
    float invalidTime = 0.0f;

    // One reading of `hz` (0, or anything outside 38..1000 Hz, is no pitch), `dtMs` after the last.
    void update (float hz, float dtMs) noexcept;
    void reset() noexcept { *this = TunerDisplaySmoother(); }

    // "C" .. "B" for a note number.
    static const char* noteName (int note) noexcept;
};
