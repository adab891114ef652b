// Hosts that pass another channel count than the bus was set to, or null channel pointers: the
// plug-in plays what arrives, exactly as if the host had passed the agreed channels.
#include "host/RawVst3Component.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using Steinberg::Vst::AudioBusBuffers;
using Channels = std::vector<std::vector<float>>;

constexpr double rate = 48000.0;
constexpr int length = 9600;

// A decaying plucked string on the first channel; the noise is what a host might leave in a
// channel the plug-in did not ask for.
std::vector<float> pluck()
{
    std::vector<float> signal (length);
    std::uint32_t seed = 12345;
    std::vector<float> line (218);
    for (auto& v : line)
        v = static_cast<float> ((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0f - 0.5f;
    for (int i = 0; i < length; ++i)
    {
        auto& v = line[static_cast<size_t> (i) % line.size()];
        signal[static_cast<size_t> (i)] = 0.5f * v;
        v = 0.5f * 0.996f * (v + line[(static_cast<size_t> (i) + 1) % line.size()]);
    }
    return signal;
}

std::vector<float> noise()
{
    std::vector<float> signal (length);
    std::uint32_t seed = 777;
    for (auto& v : signal)
        v = static_cast<float> ((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0f - 0.5f;
    return signal;
}

// What the host hands over on each bus.
struct HostBuses
{
    int inputChannels;     // channels the host says the input bus has
    bool secondInputNull;  // the second input pointer is null
    bool secondInputNoise; // the second input carries noise instead of silence
    int outputChannels;    // channels the host says the output bus has
};

struct Render
{
    Channels output;
    std::size_t allocations = 0;
};

Render render (int agreedIn, int agreedOut, int blockSize, const HostBuses& buses)
{
    std::string error;
    auto plugin = RawVst3Component::load (KAV_TEST_BUNDLE, error);
    EXPECT_NE (plugin, nullptr) << error;
    if (plugin == nullptr || ! plugin->start (agreedIn, agreedOut, rate, 512))
    {
        ADD_FAILURE() << "the plug-in does not start with " << agreedIn << " in, " << agreedOut << " out";
        return {};
    }

    const auto first = pluck();
    const auto second = buses.secondInputNoise ? noise() : std::vector<float> (length, 0.0f);
    Render result;
    result.output.assign (3, std::vector<float> (length, 0.0f));

    std::vector<float> inputBlock[2] { std::vector<float> (512), std::vector<float> (512) };
    std::vector<float> outputBlock[3] { std::vector<float> (512), std::vector<float> (512), std::vector<float> (512) };

    for (int start = 0, block = 0; start < length; start += blockSize, ++block)
    {
        const int n = std::min (blockSize, length - start);
        std::copy_n (first.begin() + start, n, inputBlock[0].begin());
        std::copy_n (second.begin() + start, n, inputBlock[1].begin());
        // Stale garbage in every output channel: whatever the plug-in does not write shows.
        for (auto& channel : outputBlock)
            std::fill (channel.begin(), channel.end(), 0.25f);

        float* inputs[2] { inputBlock[0].data(), buses.secondInputNull ? nullptr : inputBlock[1].data() };
        float* outputs[3] { outputBlock[0].data(), outputBlock[1].data(), outputBlock[2].data() };
        AudioBusBuffers in, out;
        in.numChannels = buses.inputChannels;
        in.channelBuffers32 = inputs;
        out.numChannels = buses.outputChannels;
        out.channelBuffers32 = outputs;

        // The first blocks may settle the plug-in's lazily made state; after them nothing allocates.
        const kavtest::ScopedAllocationCount count;
        EXPECT_TRUE (plugin->process (in, out, n));
        if (block >= 8)
            result.allocations += count.counts().allocations;

        for (int ch = 0; ch < buses.outputChannels; ++ch)
            std::copy_n (outputBlock[ch].begin(), n, result.output[static_cast<size_t> (ch)].begin() + start);
    }
    result.output.resize (static_cast<size_t> (buses.outputChannels));
    return result;
}

double differenceDb (const std::vector<float>& a, const std::vector<float>& reference)
{
    double peak = 1e-12, difference = 0.0;
    for (size_t i = 0; i < reference.size(); ++i)
    {
        peak = std::max (peak, static_cast<double> (std::abs (reference[i])));
        difference = std::max (difference, static_cast<double> (std::abs (a[i] - reference[i])));
    }
    return 20.0 * std::log10 (std::max (difference, 1e-30) / peak);
}

bool allFinite (const Channels& channels)
{
    for (const auto& channel : channels)
        for (const float v : channel)
            if (! std::isfinite (v))
                return false;
    return true;
}

TEST (Vst3ChannelCounts, PlaysWhatTheHostPassesAsIfItPassedTheAgreedChannels)
{
    struct Case
    {
        const char* name;
        int agreedIn, agreedOut;
        HostBuses buses;     // what the host passes
        HostBuses reference; // the agreed channels, passed as agreed
    };
    const HostBuses monoAgreed { 1, false, false, 2 };
    const HostBuses stereoAgreed { 2, false, false, 2 };
    const Case cases[] {
        { "mono in: two channels, the second silent", 1, 2, { 2, false, false, 2 }, monoAgreed },
        { "mono in: two channels, the second noise", 1, 2, { 2, false, true, 2 }, monoAgreed },
        { "mono in: two channels, the second null", 1, 2, { 2, true, false, 2 }, monoAgreed },
        { "mono in: three output channels", 1, 2, { 1, false, false, 3 }, monoAgreed },
        { "mono in: one output channel", 1, 2, { 1, false, false, 1 }, monoAgreed },
        { "stereo in: one channel", 2, 2, { 1, false, false, 2 }, stereoAgreed },
        { "stereo in: the second null", 2, 2, { 2, true, false, 2 }, stereoAgreed },
    };

    for (const int blockSize : { 1, 64, 512 })
    {
        const auto monoReference = render (1, 2, blockSize, monoAgreed);
        const auto stereoReference = render (2, 2, blockSize, stereoAgreed);
        ASSERT_EQ (monoReference.output.size(), 2u);
        ASSERT_EQ (stereoReference.output.size(), 2u);
        // The reference itself is no silent block.
        EXPECT_GT (*std::max_element (monoReference.output[0].begin(), monoReference.output[0].end()), 0.01f);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.name << ", blocks of " << blockSize);
            const auto& reference = c.reference.inputChannels == 1 ? monoReference : stereoReference;
            const auto got = render (c.agreedIn, c.agreedOut, blockSize, c.buses);
            ASSERT_EQ (got.output.size(), static_cast<size_t> (c.buses.outputChannels));
            EXPECT_TRUE (allFinite (got.output));
            EXPECT_EQ (got.allocations, 0u);
            for (size_t ch = 0; ch < got.output.size(); ++ch)
            {
                if (ch < reference.output.size())
                    EXPECT_LT (differenceDb (got.output[ch], reference.output[ch]), -100.0) << "channel " << ch;
                else
                    EXPECT_EQ (*std::max_element (got.output[ch].begin(), got.output[ch].end()), 0.0f)
                        << "an output channel beyond the agreed ones is silent";
            }
        }
    }
}
} // namespace
