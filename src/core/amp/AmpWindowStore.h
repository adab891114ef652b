#pragma once

#include "core/amp/AmpModelWindow.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The hand-over of amp model windows from the message thread to the audio thread. The
// published window crosses threads only by atomic shared-pointer operations (a short lock
// each); a replaced window waits on the retired list, under its own lock that the audio thread
// never takes, until the audio thread has completed a span of the generation that replaced it.
class AmpWindowStore
{
public:
    // Any thread; on the audio thread the only lock it takes.
    std::shared_ptr<AmpModelWindow> published() const noexcept;

    // Message thread: stamps the next generation, publishes and retires the replaced window.
    // Returns whether a window was retired (the reclaim timer should run).
    bool publish (std::shared_ptr<AmpModelWindow> window);

    // Preparation: stamps the next generation and publishes without retiring anything.
    void install (const std::shared_ptr<AmpModelWindow>& window);

    // Preparation: no window, nothing retired, generations back to 0.
    void clear();

    // Message thread: frees the retired windows the audio thread has moved past. Returns
    // whether the retired list is now empty.
    bool reclaim();

    // Audio thread, at the end of a span: the generation it played.
    void markCompleted (std::uint64_t generation) noexcept { completed.store (generation, std::memory_order_release); }

    std::uint64_t completedGeneration() const noexcept { return completed.load (std::memory_order_acquire); }

    // Any thread, without a lock: the generation of the window published last (0 before any). A
    // window is stamped before it is published, so a window of this generation is, or is about
    // to be, the published one.
    std::uint64_t latestGeneration() const noexcept { return generations.load (std::memory_order_acquire); }
    size_t retiredCount() const;

private:
    std::shared_ptr<AmpModelWindow> publishedWindow;
    std::atomic<std::uint64_t> generations { 0 };
    std::atomic<std::uint64_t> completed { 0 };

    juce::CriticalSection retiredLock;
    std::vector<RetiredAmpWindow> retired;
};
