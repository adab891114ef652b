#pragma once

#include <memory>

namespace dunmor::pitch
{
// The global transposer: the semitone shifter behind a switch. Switching on clears the engine,
// stays dry while its history fills (40 ms) and fades to the shifted signal (20 ms); switching
// off fades back and then leaves the audio untouched at no cost. Unprepared, it passes the input
// through. Everything is allocated by the constructor and `prepare`; `process` never allocates.
class Transpose
{
public:
    Transpose();
    ~Transpose();
    Transpose (Transpose&& other) noexcept;
    Transpose& operator= (Transpose&& other) noexcept;

    // The block size is not needed. Prepared (or reset) while switched on, it plays fully
    // shifted at once.
    void prepare (double sampleRate, int maxBlockSize, int numChannels);
    void reset() noexcept;

    // Limited to −12 … +12; taken at the next block.
    void setSemitones (int semitones) noexcept;
    int getSemitones() const noexcept;
    // The change is faded inside the next `process`.
    void setEnabled (bool shouldBeEnabled) noexcept;
    bool isEnabled() const noexcept;
    // Whether the engine ran to the end of the last block (until a fade-out is over).
    bool isProcessing() const noexcept;
    int getLatencySamples() const noexcept;

    // In place; only the first two channels are touched.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;
    void process (float* samples, int numSamples) noexcept;

private:
    struct Engine;
    std::unique_ptr<Engine> engine;

    void applyEnableState() noexcept;
};
} // namespace dunmor::pitch
