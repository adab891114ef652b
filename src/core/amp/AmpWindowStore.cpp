/*
 * Publishing stamps a window with the next generation, swaps it in atomically and lists the
 * replaced one under the generation that displaced it. reclaim later compares those tags with the
 * generation reported through markCompleted, so the reference held here is dropped by the thread
 * that calls reclaim.
 */
#include "core/amp/AmpWindowStore.h"

#include <algorithm>

std::shared_ptr<AmpModelWindow> AmpWindowStore::published() const noexcept
{
    return std::atomic_load (&publishedWindow);
}

bool AmpWindowStore::publish (std::shared_ptr<AmpModelWindow> window)
{
    if (window == nullptr)
        return false;

    const std::uint64_t replacedBy = generations.fetch_add (1) + 1;
    // Stamped before the exchange, because a reader may load the window as soon as it is visible.
    window->generation = replacedBy;
    auto old = std::atomic_exchange (&publishedWindow, std::move (window));
    if (old == nullptr)
        return false;

    const juce::ScopedLock lock (retiredLock);
    retired.push_back ({ replacedBy, std::move (old) });
    return true;
}

void AmpWindowStore::install (const std::shared_ptr<AmpModelWindow>& window)
{
    window->generation = generations.fetch_add (1) + 1;
    std::atomic_store (&publishedWindow, window);
}

void AmpWindowStore::clear()
{
    std::atomic_store (&publishedWindow, std::shared_ptr<AmpModelWindow>());
    {
        const juce::ScopedLock lock (retiredLock);
        retired.clear();
    }
    generations.store (0);
    completed.store (0);
}

bool AmpWindowStore::reclaim()
{
    // If window 2 replaces window 1, window 1 is listed under 2: it stays while done is 1 and goes
    // once done is 2.
    const auto done = completedGeneration();
    const juce::ScopedLock lock (retiredLock);
    // Gone once the audio thread has completed the generation that replaced it.
    retired.erase (std::remove_if (retired.begin(), retired.end(),
                                   [done] (const RetiredAmpWindow& entry) { return entry.generation <= done; }),
                   retired.end());
    return retired.empty();
}

size_t AmpWindowStore::retiredCount() const
{
    const juce::ScopedLock lock (retiredLock);
    return retired.size();
}
