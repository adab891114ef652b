#pragma once

#include <atomic>
#include <cstdint>

namespace zorvamp
{
// Measures the raw input for a few seconds and proposes an "input" gain from it. The editor
// and the audio thread talk only through the atomics here: the request word (written by the
// message thread alone, always by compare-and-exchange) and the results (written by the audio
// thread alone, each run's result published last through its token).
//
// Request word: bits 2 and up are a sequence number, bit 0 is set while a measurement is wanted.
class InputLearn
{
public:
    enum Status
    {
        usable = 0,
        tooQuiet = 1,
        clipped = 2,
        invalidSamples = 3
    };

    static constexpr float targetLevelDb = -18.0f;

    // Editor: moves the word to the next sequence with a measurement requested and returns the
    // new word, which is the token of that run.
    int start() noexcept;
    // The popup's cancel: succeeds only while the word is still the given token.
    bool cancel (int token) noexcept;
    // Cancels whatever runs, from the processor (preparation, state restore) or the editor.
    void cancel() noexcept;

    // Message or host thread, never while process runs: cancels and sizes the run for the rate.
    void prepare (double sampleRate) noexcept;

    // Audio thread, once per host block, before anything else touches the input.
    void process (const float* const* channels, int numChannels, int numSamples) noexcept;

    std::atomic<int> request { 0 };
    std::atomic<int> resultToken { 0 };
    std::atomic<int> progressToken { 0 };
    std::atomic<float> progress { 0.0f };
    std::atomic<float> level { -120.0f };
    std::atomic<float> peakLevel { -120.0f };
    std::atomic<float> suggestedGain { 0.0f };
    std::atomic<int> status { invalidSamples };
    std::atomic<bool> peakLimited { false };
    std::atomic<bool> clamped { false };

    std::uint64_t spanSamples() const noexcept { return span; }

private:
    void startRun (int word) noexcept;
    void finishRun() noexcept;

    int runWord = 0;
    std::uint64_t span = 240000;
    std::uint64_t measured = 0;
    double sumSquares[2] {};
    double peak = 0.0;
    bool invalidSeen = false;
    bool runFinished = false;
    int channelsSeen = 0;
};
} // namespace zorvamp
