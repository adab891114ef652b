#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <complex>
#include <memory>
#include <vector>

// Zero-latency convolution of one or two channels with a designed cabinet response (a response
// of one channel plays in both). Its first taps play in the time domain, sample by sample, so a
// span of one sample costs little; the rest plays in blocks through one complex transform that
// carries both channels. A new response is built whole away from the audio thread and handed
// over; the audio thread crossfades to it and hands the replaced one back to be freed.
class CabinetConvolver
{
public:
    static constexpr int maxChannels = 2;
    // The taps played in the time domain, and the block length of the rest.
    static constexpr int headLength = 512;
    static constexpr int blockLength = 512;
    static constexpr double crossfadeSeconds = 0.05;

    // A response in the form it plays in, with the state of its playing.
    class Engine
    {
    public:
        // The response at the rate it plays at; allocates.
        explicit Engine (const juce::AudioBuffer<float>& response);

        int size() const noexcept { return length; }
        void reset() noexcept;
        // In place, n at most blockLength.
        void process (float* const* channels, int numChannels, int n) noexcept;

    private:
        // The taps from headLength on, for the block just completed: into `tail`, which the next
        // block plays.
        void playBlock() noexcept;

        int length = 0;
        int numPartitions = 0;
        juce::dsp::FFT fft;
        // Per channel: the head's taps, last first; the input the head reads, its newest sample at
        // `written`; the previous and the current block; the transforms of the partitions and of
        // the last numPartitions input blocks (the newest at `newest`); the tail to add.
        std::array<std::vector<float>, maxChannels> head, history, frame, tail;
        std::array<std::vector<std::complex<float>>, maxChannels> partitions, spectra;
        std::vector<std::complex<float>> work, transformed;
        int written = 0;
        int newest = 0;
        int filled = 0;
    };

    // Away from the audio thread: the response (at fromRate) resampled to `rate` the way the
    // framework's convolver resamples, scaled by fromRate / rate.
    static std::unique_ptr<Engine> build (const juce::AudioBuffer<float>& response, double fromRate, double rate);

    // Allocates; plays nothing until an engine arrives.
    explicit CabinetConvolver (double rate);

    // Control thread, with the audio thread stopped: plays `engine` at once, without a crossfade.
    void play (std::unique_ptr<Engine> engine) noexcept;
    // Frees the engines the audio thread has handed back; never on the audio thread.
    void freeRetired() noexcept;

    //==============================================================================
    // Audio thread.
    // Crossfades to `engine` once a crossfade running now has ended; a newer one replaces it.
    // Takes it unless there is no room to hand back the one it replaces: then it stays with the
    // caller, to be freed elsewhere.
    void install (std::unique_ptr<Engine>& engine) noexcept;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;
    // Clears the playing engine's state and ends a crossfade.
    void reset() noexcept;

    int getCurrentIRSize() const noexcept { return current != nullptr ? current->size() : 0; }
    int getLatency() const noexcept { return 0; }

private:
    void processPiece (float* const* channels, int numChannels, int n) noexcept;
    // Hands an engine back to be freed; false when there is no room yet.
    bool retire (std::unique_ptr<Engine>& engine) noexcept;

    std::unique_ptr<Engine> current, previous, waiting;
    juce::LinearSmoothedValue<float> fade;
    double sampleRate;
    juce::AudioBuffer<float> fading;

    static constexpr int retiredSlots = 8;
    juce::AbstractFifo retiredFifo { retiredSlots };
    std::array<std::unique_ptr<Engine>, retiredSlots> retired;
};
