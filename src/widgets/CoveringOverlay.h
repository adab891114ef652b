#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZorvRevision
{
// A child that covers its whole parent: it follows the parent's moves and resizes and is deleted
// with it. Its component ID is the one the editor removes still-open overlays by.
class CoveringOverlay : public juce::Component, private juce::ComponentListener
{
public:
    ~CoveringOverlay() override;

protected:
    explicit CoveringOverlay (juce::Component& parent);

    // Null once the overlay has left its parent.
    juce::Component* coveredParent() const noexcept { return parent; }
    // Leaves the parent for good (the overlay then deletes itself after the current event).
    void leaveParentLater();

private:
    void componentMovedOrResized (juce::Component&, bool, bool) override;
    void componentBeingDeleted (juce::Component&) override;

    juce::Component* parent;
};
} // namespace ZorvRevision
