/*
 * A thin owner of one periodic core plus the chosen shift, which is handed to the core with each
 * block. `prepare` must succeed before audio is shifted; until then `process` clears the buffers
 * instead of passing them through. A moved-from voice has no engine and behaves as unprepared
 * until prepared again.
 */
#include "pitch/Voice.h"

#include "pitch/PeriodicCore.h"

#include <algorithm>

namespace dunmor::pitch
{
// The shift lives outside the core, so the core's `prepare` and `clear` leave it standing.
struct Voice::Engine : detail::PeriodicCore
{
    int semitones = 0;
};

Voice::Voice() : engine (std::make_unique<Engine>()) {}
Voice::~Voice() = default;
Voice::Voice (Voice&&) noexcept = default;
Voice& Voice::operator= (Voice&&) noexcept = default;

void Voice::prepare (double sampleRate, int, int numChannels)
{
    if (engine == nullptr)
        engine = std::make_unique<Engine>();
    engine->prepare (sampleRate, numChannels);
}

void Voice::reset() noexcept
{
    if (engine != nullptr)
        engine->clear();
}

void Voice::setSemitones (int semitones) noexcept
{
    // The core indexes its 25-entry ratio table with semitones + 12, so -12 reads entry 0 and +12
    // reads entry 24; anything wider would leave the table.
    if (engine != nullptr)
        engine->semitones = std::clamp (semitones, -12, 12);
}

int Voice::getSemitones() const noexcept
{
    return engine != nullptr ? engine->semitones : 0;
}

bool Voice::isPrepared() const noexcept
{
    return engine != nullptr && engine->prepared;
}

int Voice::getTransportLatencySamples() const noexcept
{
    return isPrepared() ? 4 : 0;
}

void Voice::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (channels == nullptr || numChannels <= 0 || numSamples <= 0)
        return;

    float* first = channels[0];
    float* second = numChannels > 1 ? channels[1] : nullptr;
    // Also covers a missing engine, which makes the dereference at the end valid.
    if (! isPrepared())
    {
        for (float* buffer : { first, second })
            if (buffer != nullptr)
                std::fill (buffer, buffer + numSamples, 0.0f);
        return;
    }
    engine->shiftInPlace (first, second, numSamples, engine->semitones);
}

void Voice::process (float* samples, int numSamples) noexcept
{
    float* channels[] { samples };
    process (channels, 1, numSamples);
}
} // namespace dunmor::pitch
