/*
 * Provides the base behaviour of a model: a pass-through process, reset, prewarm and level
 * metadata. Reset stores the rate, sets the block size and then prewarms if the flag is on;
 * prewarm feeds silence through the virtual process, so a derived model settles its own state. The
 * flag starts from a per-thread default that is copied at construction, so changing the default
 * later leaves existing models as they are.
 */
#include "neural/dsp.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace neural
{

namespace
{
thread_local bool gPrewarmOnResetDefault = true;

constexpr int kDefaultPrewarmBlock = 4096;
} // namespace

DSP::DSP (const int input_channels, const int output_channels, const double expected_sample_rate)
    : mExpectedSampleRate (expected_sample_rate), _prewarm_on_reset (gPrewarmOnResetDefault),
      _num_input_channels (input_channels), _num_output_channels (output_channels)
{
    if (input_channels <= 0 || output_channels <= 0)
        throw std::runtime_error ("Channel counts must be positive");
}

void DSP::prewarm()
{
    // This size stays in force after the prewarm; it is not set back to 0.
    if (mMaxBufferSize == 0)
        SetMaxBufferSize (kDefaultPrewarmBlock);

    const int samples = GetPrewarmSamples();
    if (samples <= 0)
        return;

    // A block below 1 would keep the loop below from ever ending.
    const int block = std::max (mMaxBufferSize, 1);
    std::vector<std::vector<float>> inputs (static_cast<size_t> (_num_input_channels),
                                            std::vector<float> (static_cast<size_t> (block), 0.0f));
    std::vector<std::vector<float>> outputs (static_cast<size_t> (_num_output_channels),
                                             std::vector<float> (static_cast<size_t> (block), 0.0f));
    std::vector<float*> input_pointers, output_pointers;
    for (auto& channel : inputs)
        input_pointers.push_back (channel.data());
    for (auto& channel : outputs)
        output_pointers.push_back (channel.data());

    // Runs whole blocks, so the count is rounded up: 1000 samples in blocks of 512 take two calls
    // and 1024 samples.
    for (long long done = 0; done < samples; done += block)
        process (input_pointers.data(), output_pointers.data(), block);
}

void DSP::process (float** input, float** output, const int num_frames) noexcept
{
    if (num_frames <= 0)
        return;
    const auto bytes = static_cast<size_t> (num_frames) * sizeof (float);
    const int copied = std::min (_num_input_channels, _num_output_channels);
    // memmove, because a channel's input and output may be the same memory. Outputs without a
    // matching input are silenced.
    for (int c = 0; c < copied; ++c)
        std::memmove (output[c], input[c], bytes);
    for (int c = copied; c < _num_output_channels; ++c)
        std::memset (output[c], 0, bytes);
}

void DSP::Reset (const double sample_rate, const int max_buffer_size)
{
    _external_sample_rate = sample_rate;
    _have_external_sample_rate = true;
    SetMaxBufferSize (max_buffer_size);
    if (_prewarm_on_reset)
        prewarm();
}

double DSP::GetLoudness() const
{
    if (! _has_loudness)
        throw std::runtime_error ("Asked for loudness of a model that doesn't know how loud it is!");
    return _loudness;
}

void DSP::SetLoudness (const double loudness)
{
    _loudness = loudness;
    _has_loudness = true;
}

void DSP::ResetAndPrewarm (const double sample_rate, const int max_buffer_size)
{
    // The caller's setting is put back on both paths, even when Reset throws.
    const bool remembered = _prewarm_on_reset;
    SetPrewarmOnReset (true);
    try
    {
        Reset (sample_rate, max_buffer_size);
    }
    catch (...)
    {
        SetPrewarmOnReset (remembered);
        throw;
    }
    SetPrewarmOnReset (remembered);
}

void DSP::SetInputLevel (const double level)
{
    _has_input_level = true;
    _input_level = static_cast<float> (level);
}

void DSP::SetOutputLevel (const double level)
{
    _has_output_level = true;
    _output_level = static_cast<float> (level);
}

ScopedPrewarmOnResetDefault::ScopedPrewarmOnResetDefault (const bool prewarm_on_reset)
    : _previous (gPrewarmOnResetDefault)
{
    gPrewarmOnResetDefault = prewarm_on_reset;
}

// Restoring the previous value lets scopes nest. It must run on the constructing thread, as the
// default is thread-local.
ScopedPrewarmOnResetDefault::~ScopedPrewarmOnResetDefault()
{
    gPrewarmOnResetDefault = _previous;
}

} // namespace neural
