#pragma once

namespace dunmor::pitch
{
// The global transposer: whole-semitone shift of the input, faded in and out when switched.
class Transpose
{
public:
    void prepare (double newSampleRate, int newMaxBlock, int newNumChannels) noexcept;
    void setSemitones (int newSemitones) noexcept;
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }

    // In place. The shifting engine is not modelled yet, so the channels pass unchanged.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    int getSemitones() const noexcept { return semitones; }
    bool isEnabled() const noexcept { return enabled; }
    bool isPrepared() const noexcept { return prepared; }

private:
    double sampleRate = 48000.0;
    int maxBlock = 0;
    int numChannels = 0;
    int semitones = 0;
    bool enabled = false;
    bool prepared = false;
};
} // namespace dunmor::pitch
