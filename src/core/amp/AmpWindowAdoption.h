#pragma once

#include "core/amp/AmpModelWindow.h"
#include "core/amp/ModelRateIsland.h"
#include "core/chain/DecibelGainCache.h"

#include <array>
#include <cstdint>
#include <memory>

// The six rate islands of the amp stage: a left-channel and a right-channel island for each of
// the three island indices that the window's slots are bound to.
struct AmpRateIslands
{
    std::array<ModelRateIsland, 3> left;
    std::array<ModelRateIsland, 3> right;
};

// The audio thread's side of the window hand-over: which window plays, with which slot weights,
// in which rate islands, and the dip crossfade that leads to a window playing other models.
// Allocation-free; only shared pointers and small arrays are copied.
class AmpWindowAdoption
{
public:
    using Weights = std::array<float, 3>;
    // A slot weight at or below this plays no part: its model need not run.
    static constexpr float unusedWeight = 0.000001f;

    struct Crossfade
    {
        int phase = 0; // 0 none, 1 fading out, 2 fading in
        float gain = 1.0f;
        int remaining = 0;
        int length = 512;
    };

    explicit AmpWindowAdoption (AmpRateIslands& islandsToBind) noexcept : islands (islandsToBind) {}

    // Blend weights of the window's slots at a gain value: at most two neighbours, summing to 1.
    static Weights calculateAmpWeights (const AmpModelWindow& window, float gainValue) noexcept;

    // Preparation: no window, idle crossfade of the given length, islands unbound, and the
    // loudness match of the variant at the gain value without a ramp.
    void prepare (int crossfadeLength, int variant, float gainValue) noexcept;
    // Preparation: plays the first window at once.
    void install (const std::shared_ptr<AmpModelWindow>& window, float gainValue) noexcept;
    // Release: drops the windows.
    void release() noexcept;

    // Start of a span: adopts a newly published window at once (immediate), seamlessly when it
    // plays the same models with the same weights, or else by the dip crossfade.
    void syncPublishedAmpWindow (const std::shared_ptr<AmpModelWindow>& published, float gainValue,
                                 bool immediate) noexcept;
    void adoptAmpWindowImmediately (const std::shared_ptr<AmpModelWindow>& window, float gainValue) noexcept;
    bool adoptAmpWindowIfContinuous (const std::shared_ptr<AmpModelWindow>& window) noexcept;
    // Binds the window's slots to island indices so that a model that keeps running keeps its
    // island state; islands that change models start from silence.
    void remapAmpRateIslands (const AmpModelWindow& window) noexcept;

    const AmpModelWindow* active() const noexcept { return activeWindow.get(); }
    const std::shared_ptr<AmpModelWindow>& pending() const noexcept { return pendingWindow; }
    void dropPending() noexcept { pendingWindow.reset(); }
    // The island index each slot of the active window runs in.
    const std::array<int, 3>& islandMap() const noexcept { return slotToIsland; }

    Weights slotWeights { 0.0f, 1.0f, 0.0f };
    Crossfade crossfade;
    // Linear loudness match of the active window, the start of the amp stage's next ramp.
    float referenceGain = 1.0f;
    DecibelGainCache referenceCache;

private:
    void setReferenceLevel (const AmpModelWindow& window, float gainValue) noexcept;
    // Drops the pending window and leaves the crossfade idle at full gain.
    void endCrossfade() noexcept;

    AmpRateIslands& islands;
    std::shared_ptr<AmpModelWindow> activeWindow;
    std::shared_ptr<AmpModelWindow> pendingWindow;
    std::array<int, 3> slotToIsland { 0, 1, 2 };
    // Identities only: which model each island last ran.
    std::array<const neural::DSP*, 3> boundLeft {};
    std::array<const neural::DSP*, 3> boundRight {};
};
