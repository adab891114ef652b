#pragma once

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

// Plays a stereo source in a loop, one block at a time, through `process` for as long as the
// benchmark runs, and reports the real-time factor: seconds of audio per second of processing.
template <typename Process>
void playInBlocks (benchmark::State& state, const juce::AudioBuffer<float>& source, int blockSize, double rate,
                   Process&& process)
{
    juce::AudioBuffer<float> block (2, blockSize);
    int position = 0;
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, source, ch, position, blockSize);
        position = (position + blockSize) % (source.getNumSamples() - blockSize);
        process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.counters["realtime_factor"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / rate, benchmark::Counter::kIsRate);
}
