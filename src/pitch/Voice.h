#pragma once

#include <memory>

namespace dunmor::pitch
{
// Shifts one or two channels in place by a whole number of semitones (−12 … +12). The two
// channels share one analysis and one pair of read heads, so a stereo signal keeps its image.
// Everything is allocated by the constructor and `prepare`; `process` never allocates.
class Voice
{
public:
    Voice();
    ~Voice();
    Voice (Voice&& other) noexcept;
    Voice& operator= (Voice&& other) noexcept;

    // The block size is not needed. A rate that is not a positive finite number leaves the voice
    // unprepared, and an unprepared voice outputs silence.
    void prepare (double sampleRate, int maxBlockSize, int numChannels);
    void reset() noexcept;

    // Limited to −12 … +12; taken at the next block.
    void setSemitones (int semitones) noexcept;
    int getSemitones() const noexcept;
    bool isPrepared() const noexcept;
    int getTransportLatencySamples() const noexcept;

    // Only the first two channels are touched. A voice prepared for one channel writes silence
    // into the second; one prepared for two shifts a missing second channel as silence.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;
    void process (float* samples, int numSamples) noexcept;

private:
    struct Engine;
    std::unique_ptr<Engine> engine;
};
} // namespace dunmor::pitch
