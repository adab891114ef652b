/*
 * Wraps the periodic core in an on/off switch with a dry/wet fade. The setters only store the
 * wanted state; `process` compares it with the running state, starts the core from an empty
 * history, and moves the gain sample by sample. Once the gain rests at full, whole blocks go
 * straight to the core. `prepare` and `reset` skip the wait and the fade by setting the settled
 * state directly.
 */
#include "pitch/Transpose.h"

#include "pitch/PeriodicCore.h"

#include <algorithm>
#include <cmath>

namespace dunmor::pitch
{
// `enabled` is what the caller wants and `running` is whether the core is being fed; they differ
// from a switch until `process` has caught up.
struct Transpose::Engine : detail::PeriodicCore
{
    int semitones = 0;
    bool enabled = false;
    bool processing = false;
    bool running = false;
    int waitCounter = 0;
    int waitLength = 0;
    float wetGain = 0.0f;
    float wetStep = 1.0f / 960.0f;
};

Transpose::Transpose() : engine (std::make_unique<Engine>()) {}
Transpose::~Transpose() = default;
Transpose::Transpose (Transpose&&) noexcept = default;
Transpose& Transpose::operator= (Transpose&&) noexcept = default;

void Transpose::prepare (double sampleRate, int, int numChannels)
{
    // A moved-from object has no engine; the new one starts switched off at zero semitones.
    if (engine == nullptr)
        engine = std::make_unique<Engine>();
    engine->prepare (sampleRate, numChannels);

    const double rate = ! std::isfinite (sampleRate) ? 48000.0 : std::clamp (sampleRate, 8000.0, 768000.0);
    // At 48 kHz the fade takes 960 steps and the wait below is 1924 samples.
    engine->wetStep = 1.0f / static_cast<float> (std::max (1.0, std::round (0.02 * rate)));
    engine->waitLength = static_cast<int> (std::round (0.04 * rate)) + 4;
    applyEnableState();
}

void Transpose::reset() noexcept
{
    if (engine == nullptr)
        return;
    engine->clear();
    applyEnableState();
}

// Needs a non-null engine, which both callers ensure, and must follow the core's own prepare or
// clear because it reads `prepared`.
void Transpose::applyEnableState() noexcept
{
    auto& e = *engine;
    e.running = e.prepared && e.enabled;
    e.processing = e.running;
    e.waitCounter = 0;
    e.wetGain = e.running && e.semitones != 0 ? 1.0f : 0.0f;
}

void Transpose::setSemitones (int semitones) noexcept
{
    if (engine != nullptr)
        engine->semitones = std::clamp (semitones, -12, 12);
}

int Transpose::getSemitones() const noexcept
{
    return engine != nullptr ? engine->semitones : 0;
}

void Transpose::setEnabled (bool shouldBeEnabled) noexcept
{
    if (engine != nullptr)
        engine->enabled = shouldBeEnabled;
}

bool Transpose::isEnabled() const noexcept
{
    return engine != nullptr && engine->enabled;
}

bool Transpose::isProcessing() const noexcept
{
    return engine != nullptr && engine->processing;
}

int Transpose::getLatencySamples() const noexcept
{
    // Depends on preparation alone, so switching on or off does not change the reported figure.
    return engine != nullptr && engine->prepared ? 4 : 0;
}

void Transpose::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (channels == nullptr || numChannels <= 0 || numSamples <= 0 || engine == nullptr || ! engine->prepared)
        return;

    auto& e = *engine;
    const int semitones = e.semitones;
    // Switching back on during a fade-out does not come here, as the core is still running: its
    // history is kept and the gain climbs again from where it stands.
    if (e.enabled && ! e.running)
    {
        // The history starts empty: stay dry until it holds what the heads read.
        e.clear();
        e.running = true;
        e.waitCounter = e.waitLength;
        e.wetGain = 0.0f;
    }
    if (! e.running)
        return;

    float* first = channels[0];
    float* second = numChannels > 1 ? channels[1] : nullptr;
    // The exact comparison with 1 works because the ramp is clamped to 1.0f by `std::min`.
    if (e.enabled && semitones != 0 && e.waitCounter == 0 && e.wetGain == 1.0f && first != nullptr
        && (numChannels == 1 || second != nullptr))
    {
        e.shiftInPlace (first, second, numSamples, semitones);
        e.processing = true;
        return;
    }

    for (int i = 0; i < numSamples && e.running; ++i)
    {
        // Taken before the buffers are overwritten, since the mix below needs the untouched input.
        const detail::Frame dry { first != nullptr ? first[i] : 0.0f, second != nullptr ? second[i] : 0.0f };
        const detail::Frame wet = e.step (dry, semitones);

        if (e.waitCounter > 0)
            --e.waitCounter;
        // At zero semitones the input is heard as it is, but the core is still stepped, so its
        // history is current when a shift returns.
        if (semitones == 0)
            e.wetGain = 0.0f;
        else if (e.enabled && e.waitCounter == 0)
            e.wetGain = std::min (1.0f, e.wetGain + e.wetStep);
        else
            e.wetGain = std::max (0.0f, e.wetGain - e.wetStep);

        if (e.wetGain > 0.0f)
        {
            // Full gain takes the wet sample itself, because the mix formula could round
            // differently from the direct path above.
            const float g = e.wetGain;
            if (first != nullptr)
                first[i] = g == 1.0f ? wet.first : dry.first + g * (wet.first - dry.first);
            if (second != nullptr)
                second[i] = g == 1.0f ? wet.second : dry.second + g * (wet.second - dry.second);
        }
        else if (! e.enabled)
        {
            // Ends the loop too; this sample and the rest of the block stay as they came in.
            e.running = false;
        }
    }
    e.processing = e.running;
}

void Transpose::process (float* samples, int numSamples) noexcept
{
    float* channels[] { samples };
    process (channels, 1, numSamples);
}
} // namespace dunmor::pitch
