/*
 * Stores the sample rate and block size and turns the order into a power of two: order 2 gives
 * factor 4.
 */
#include "dsp/PedalBase.h"

namespace grisal::dsp
{
void PedalBase::prepareBase (double newSampleRate, int newBlockSize, int order) noexcept
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    factor = 1 << order;
}
} // namespace grisal::dsp
