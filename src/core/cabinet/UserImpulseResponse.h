#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace zorvamp
{
// Why a user impulse-response file was or was not taken; the editor shows the text.
struct UserIrLoadResult
{
    enum class Status
    {
        loaded,
        missingFile,
        unreadable,
        noSamples,
        invalidSamples,
        tooLong,
        readFailed,
    };

    Status status = Status::missingFile;

    explicit operator bool() const noexcept { return status == Status::loaded; }
    juce::String message() const;
};

// A user's impulse-response file decoded to two channels and levelled: at most its first
// 4 seconds, a mono file on both channels, scaled so that its loudness over 100 Hz .. 5 kHz
// in its first second measures -0.8 dB (the gain limited to -24 .. +40 dB).
struct UserImpulseResponse
{
    // Frames beyond this are refused rather than allocated (4 seconds at 384 kHz).
    static constexpr juce::int64 maxFrames = 4 * 384000;

    juce::AudioBuffer<float> buffer;
    double sampleRate = 48000.0;

    // Reads the file; the result says what went wrong, and on failure buffer stays empty.
    UserIrLoadResult load (const juce::File& file);

    // Loudness in dB of the first second of both channels, over 24 tones from 100 Hz to 5 kHz.
    static double loudnessDb (const juce::AudioBuffer<float>& ir, double sampleRate);
    static float normalisingGainDb (double loudnessDb) noexcept;
};
} // namespace zorvamp
