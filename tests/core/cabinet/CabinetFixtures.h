/*
 * Builds synthetic input for a cabinet designer entirely in memory. Data encodes eighteen noise
 * responses as WAV blocks and fills the level and band tables, sources() describes them through
 * pointers, and makeDesigner constructs a designer from one shared instance. Since sources() lends
 * addresses and copies nothing, the Data object has to outlive whatever still reads through them.
 */
#pragma once

#include "core/cabinet/CabMicIrDesigner.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <vector>

// Small stand-ins for the embedded cabinet data: every microphone response is decaying noise
// behind a pre-delay (so a minimum-phase design visibly moves its energy forward), flat band
// tables except where a test sets a row, and the level offsets the designer reads.
namespace cabinetFixtures
{
using Table = zorvamp::CabMicIrDesigner::BandTable;

inline juce::MemoryBlock wavBytes (const juce::AudioBuffer<float>& audio, double rate, int bits)
{
    juce::MemoryBlock bytes;
    {
        // The writer owns the output stream, and destroying it at the end of this scope completes
        // the WAV header and the block's size. Returning bytes while the writer lived would hand
        // out an unfinished file.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), rate,
                                 static_cast<unsigned int> (audio.getNumChannels()), bits, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    return bytes;
}

inline juce::AudioBuffer<float> micIr (int frames, int preDelay, juce::uint32 seed)
{
    juce::Random random (static_cast<juce::int64> (seed));
    juce::AudioBuffer<float> ir (2, frames);
    ir.clear();
    for (int i = preDelay; i < frames; ++i)
    {
        // The envelope starts where the pre-delay ends and falls by a factor of e every 300
        // frames, so the peak possible at preDelay + 300 is about 0.18.
        const float v = 0.5f * (random.nextFloat() * 2.0f - 1.0f) * std::exp (-(i - preDelay) / 300.0f);
        ir.setSample (0, i, v);
        ir.setSample (1, i, v);
    }
    return ir;
}

struct Data
{
    std::vector<juce::MemoryBlock> wavs;
    std::array<Table, 3> correction {};
    std::array<float, 52> levels {};
    std::array<Table, 50> curves {};
    std::array<float, 7> distances { 0.0f, 5.0f, 12.5f, 25.0f, 50.0f, 75.0f, 100.0f };
    std::array<Table, 7> distanceCurves {};

    Data()
    {
        levels[6] = -0.7749f;
        levels[7] = 0.388f;
        const float offAxisLevels[] { 0.6555f, 0.6555f, 0.5085f, 0.5756f, 0.6035f, 0.5761f };
        // Level and curve share the index 44 + t. Within a curve band 200 is still 0 dB, band 220
        // gets about -6.2 dB and band 239 reaches -12 dB.
        for (size_t t = 0; t < 6; ++t)
        {
            levels[44 + t] = offAxisLevels[t];
            // Off axis loses the top: flat up to band 200 (about 9 kHz), then down to -12 dB.
            for (size_t b = 200; b < 240; ++b)
                curves[44 + t][b] = -12.0f * static_cast<float> (b - 200) / 39.0f;
        }
        // The seeds run from 1 to 18, so the responses differ even where their lengths agree.
        for (int c = 0; c < 3; ++c)
            for (int t = 0; t < 6; ++t)
                wavs.push_back (wavBytes (micIr (c == 2 ? 1536 : 3361, 200, static_cast<juce::uint32> (6 * c + t + 1)),
                                          48000.0, 24));
    }

    zorvamp::CabMicIrDesigner::Sources sources() const
    {
        zorvamp::CabMicIrDesigner::Sources s;
        for (size_t i = 0; i < s.irs.size(); ++i)
            s.irs[i] = { wavs[i].getData(), static_cast<int> (wavs[i].getSize()), 0.0f };
        s.correctionDb = &correction;
        s.responseLevels = &levels;
        s.responseCurves = &curves;
        s.distances = &distances;
        s.distanceCurves = &distanceCurves;
        return s;
    }
};

inline std::unique_ptr<zorvamp::CabMicIrDesigner> makeDesigner()
{
    // Static, because the designer receives pointers into it; the WAV blocks are also encoded just
    // once per test program.
    static const Data data;
    return std::make_unique<zorvamp::CabMicIrDesigner> (data.sources());
}

inline double energy (const float* x, int from, int to)
{
    double e = 0.0;
    for (int i = from; i < to; ++i)
        e += static_cast<double> (x[i]) * x[i];
    return e;
}
} // namespace cabinetFixtures
