/*
 * Keeps a component stretched over its parent by listening to the parent, and ends its own life
 * with delete, so an overlay must be created with new and owned by nothing else.
 */
#include "widgets/CoveringOverlay.h"

#include "widgets/EditorComponentIds.h"

namespace ZorvRevision
{
CoveringOverlay::CoveringOverlay (juce::Component& p) : parent (&p)
{
    setOpaque (false);
    setComponentID (editorComponentIds::windowOverlay);
    parent->addComponentListener (this);
    parent->addAndMakeVisible (this);
    setBounds (parent->getLocalBounds());
}

CoveringOverlay::~CoveringOverlay()
{
    if (parent != nullptr)
        parent->removeComponentListener (this);
}

void CoveringOverlay::leaveParentLater()
{
    if (parent != nullptr)
    {
        parent->removeComponentListener (this);
        parent->removeChildComponent (this);
        parent = nullptr;
    }
    // The overlay's own button or key ends it: it goes after that event.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<juce::Component> (this)]
                                     { delete self.getComponent(); });
}

void CoveringOverlay::componentMovedOrResized (juce::Component&, bool, bool)
{
    if (parent != nullptr)
        setBounds (parent->getLocalBounds());
}

void CoveringOverlay::componentBeingDeleted (juce::Component&)
{
    // Cleared first, so that the destructor does not touch the listener list of a parent that is
    // already being destroyed.
    parent = nullptr;
    delete this;
}
} // namespace ZorvRevision
