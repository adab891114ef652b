#pragma once

namespace grisal::dsp
{
// The boost stage around the amp models, one per channel. It shapes the amp's input before the
// models and its output after them; until it is modelled both stages pass the signal unchanged.
class BoostDrive
{
public:
    void prepare (double newSampleRate, int newMaxBlock) noexcept
    {
        sampleRate = newSampleRate;
        maxBlock = newMaxBlock;
    }

    void configure() noexcept {}
    void processPre (float* samples, int n) noexcept { static_cast<void> (samples), static_cast<void> (n); }
    void processPost (float* samples, int n) noexcept { static_cast<void> (samples), static_cast<void> (n); }

    float previousAmount = 0.0f;
    float amount = 0.0f;
    double sampleRate = 48000.0;
    int maxBlock = 0;
};
} // namespace grisal::dsp
