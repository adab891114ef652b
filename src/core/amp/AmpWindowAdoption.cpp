/*
 * Decides how a newly published window replaces the playing one, and keeps the weights, reference
 * gain and island bindings that AmpStage works from. syncPublishedAmpWindow adopts a window
 * without a fade when the models being heard carry over; otherwise it parks it as pending and
 * starts a fade-out, at whose end AmpStage adopts it and fades in. Each adoption goes through
 * remapAmpRateIslands, so a model that stays keeps its island and the history in it.
 */
#include "core/amp/AmpWindowAdoption.h"

#include "core/amp/AmpReferenceMatch.h"

#include <algorithm>
#include <cmath>

AmpWindowAdoption::Weights AmpWindowAdoption::calculateAmpWeights (const AmpModelWindow& window,
                                                                   float gainValue) noexcept
{
    const int first = window.slots.front().position;
    const int last = window.slots.back().position;
    const float x = window.limitToPositions (gainValue);
    // The two positions around x share a total weight of 1. With slots 4, 5, 6 a gain of 4.25
    // gives 0.75, 0.25, 0; at 6 or above the last slot plays alone.
    const int lo = std::clamp (static_cast<int> (std::floor (x)), first, last);

    Weights weights {};
    if (lo == last)
    {
        for (size_t i = 0; i < weights.size(); ++i)
            weights[i] = window.slots[i].position == lo ? 1.0f : 0.0f;
        return weights;
    }

    const int hi = std::min (lo + 1, last);
    const float f = x - static_cast<float> (lo);
    for (size_t i = 0; i < weights.size(); ++i)
    {
        const int p = window.slots[i].position;
        weights[i] = (p == lo ? 1.0f - f : 0.0f) + (p == hi ? f : 0.0f);
    }
    return weights;
}

void AmpWindowAdoption::prepare (int crossfadeLength, int variant, float gainValue) noexcept
{
    referenceGain = referenceCache.gainFor (ampReferenceMatchDb (variant, gainValue));
    activeWindow.reset();
    pendingWindow.reset();
    crossfade = { 0, 1.0f, 0, crossfadeLength };
    slotToIsland = { 0, 1, 2 };
    boundLeft.fill (nullptr);
    boundRight.fill (nullptr);
}

void AmpWindowAdoption::install (const std::shared_ptr<AmpModelWindow>& window, float gainValue) noexcept
{
    // With the bindings cleared, the remap recognises no model, so every island starts with an
    // empty history.
    slotToIsland = { 0, 1, 2 };
    boundLeft.fill (nullptr);
    boundRight.fill (nullptr);
    adoptAmpWindowImmediately (window, gainValue);
    endCrossfade();
}

void AmpWindowAdoption::endCrossfade() noexcept
{
    pendingWindow.reset();
    crossfade.phase = 0;
    crossfade.gain = 1.0f;
    crossfade.remaining = 0;
}

void AmpWindowAdoption::release() noexcept
{
    activeWindow.reset();
    pendingWindow.reset();
}

void AmpWindowAdoption::syncPublishedAmpWindow (const std::shared_ptr<AmpModelWindow>& published, float gainValue,
                                                bool immediate) noexcept
{
    if (published == nullptr)
        return;
    if (activeWindow == nullptr)
    {
        adoptAmpWindowImmediately (published, gainValue);
        return;
    }
    // A window already playing or already waiting is ignored; otherwise repeated calls with the
    // same window would restart its fade.
    if (published->generation == activeWindow->generation
        || (pendingWindow != nullptr && pendingWindow->generation == published->generation))
        return;

    if (immediate)
    {
        adoptAmpWindowImmediately (published, gainValue);
        endCrossfade();
        return;
    }

    const int phaseBefore = crossfade.phase;
    const bool adopted = adoptAmpWindowIfContinuous (published);
    const auto length = static_cast<float> (crossfade.length);
    if (phaseBefore == 1)
    {
        if (adopted)
        {
            // The same models again: turn back from the gain the fade-out has reached.
            pendingWindow.reset();
            crossfade.phase = 2;
            // The remaining time matches the gain still to regain, so the slope stays the same:
            // with length 576 and gain 0.25, 432 samples are left.
            crossfade.remaining = std::max (1, static_cast<int> (std::ceil (length * (1.0f - crossfade.gain))));
        }
        else
        {
            // The fade-out runs on and a newer window replaces the waiting one, so the latest is
            // adopted.
            pendingWindow = published;
        }
    }
    else if (adopted)
    {
        pendingWindow.reset();
    }
    else
    {
        pendingWindow = published;
        crossfade.phase = 1;
        // Starts from the current gain, which is below 1 when a fade-in is interrupted: at 0.5
        // half the length is enough.
        crossfade.remaining = std::max (1, static_cast<int> (std::ceil (length * crossfade.gain)));
    }
}

void AmpWindowAdoption::adoptAmpWindowImmediately (const std::shared_ptr<AmpModelWindow>& window,
                                                   float gainValue) noexcept
{
    if (window == nullptr)
        return;
    remapAmpRateIslands (*window);
    activeWindow = window;
    slotWeights = calculateAmpWeights (*window, gainValue);
    setReferenceLevel (*window, gainValue);
}

void AmpWindowAdoption::setReferenceLevel (const AmpModelWindow& window, float gainValue) noexcept
{
    referenceGain =
        referenceCache.gainFor (ampReferenceMatchDb (window.variant(), window.limitToPositions (gainValue)));
}

// Adopts the window without a fade if the models now heard are the same objects in it and carry
// nearly all the weight. Playing 4, 5, 6 with weights 0, 0.3, 0.7, a window of 5, 6, 7 covers
// everything and is taken; with 0.4 on position 4 it covers 0.6 and is refused. A refusal changes
// no state.
bool AmpWindowAdoption::adoptAmpWindowIfContinuous (const std::shared_ptr<AmpModelWindow>& window) noexcept
{
    if (window == nullptr || activeWindow == nullptr || window->bank != activeWindow->bank
        || window->boost != activeWindow->boost)
        return false;

    Weights contributions {};
    float covered = 0.0f;
    for (size_t i = 0; i < window->slots.size(); ++i)
    {
        const auto& slot = window->slots[i];
        for (size_t j = 0; j < activeWindow->slots.size(); ++j)
        {
            const auto& playing = activeWindow->slots[j];
            if (playing.position != slot.position)
                continue;
            const float weight = slotWeights[j];
            // A differing model matters only if it is being heard; one at or below unusedWeight
            // can be exchanged silently.
            if (weight > unusedWeight && (slot.left != playing.left || slot.right != playing.right))
                return false;
            contributions[i] = weight;
            break;
        }
        covered += contributions[i];
    }
    if (covered < 0.999f)
        return false;

    remapAmpRateIslands (*window);
    activeWindow = window;
    // Dividing by the covered sum makes up for a shortfall of up to 0.001. The reference gain is
    // left alone, so the next span ramps on from it.
    for (size_t i = 0; i < contributions.size(); ++i)
        slotWeights[i] = contributions[i] / covered;
    return true;
}

// Assigns each slot an island in two passes: models already bound keep theirs, then the others
// take what is free. With A, B, C in islands 0, 1, 2, a window of B, C, D maps to 1, 2, 0 and only
// island 0 is reset. In a single pass a new model could take an island that a later slot still
// needs.
void AmpWindowAdoption::remapAmpRateIslands (const AmpModelWindow& window) noexcept
{
    constexpr int unassigned = -1;
    std::array<int, 3> map { unassigned, unassigned, unassigned };
    std::array<bool, 3> used {};

    for (size_t slot = 0; slot < 3; ++slot)
    {
        const auto* model = window.slots[slot].left.get();
        if (model == nullptr)
            continue;
        for (size_t k = 0; k < 3; ++k)
            if (! used[k] && boundLeft[k] == model)
            {
                map[slot] = static_cast<int> (k);
                used[k] = true;
                break;
            }
    }

    for (size_t slot = 0; slot < 3; ++slot)
    {
        if (map[slot] == unassigned)
        {
            // Three slots share three islands, so a slot without one is sure to find a free
            // island.
            const auto k = static_cast<size_t> (std::find (used.begin(), used.end(), false) - used.begin());
            map[slot] = static_cast<int> (k);
            used[k] = true;
            islands.left[k].resetHistory();
            islands.right[k].resetHistory();
        }
        const auto k = static_cast<size_t> (map[slot]);
        // A right model can change while the left stays, for instance when right models are first
        // loaded; then only the right history is cleared.
        if (boundRight[k] != window.slots[slot].right.get())
            islands.right[k].resetHistory();
        boundLeft[k] = window.slots[slot].left.get();
        boundRight[k] = window.slots[slot].right.get();
    }
    slotToIsland = map;
}
