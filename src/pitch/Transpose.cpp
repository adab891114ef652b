#include "pitch/Transpose.h"

#include <algorithm>

namespace dunmor::pitch
{
void Transpose::prepare (double newSampleRate, int newMaxBlock, int newNumChannels) noexcept
{
    sampleRate = newSampleRate;
    maxBlock = newMaxBlock;
    numChannels = newNumChannels;
    prepared = true;
}

void Transpose::setSemitones (int newSemitones) noexcept
{
    semitones = std::clamp (newSemitones, -12, 12);
}

void Transpose::process (float* const* channels, int channelCount, int numSamples) noexcept
{
    if (! prepared || channelCount <= 0 || numSamples <= 0)
        return;
    static_cast<void> (channels);
}
} // namespace dunmor::pitch
