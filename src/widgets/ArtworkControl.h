#pragma once

#include "widgets/MidiLearnControl.h"

namespace ZorvRevision
{
// A device's knob or button: its popup click goes to MIDI learn, and only the part of it that
// the artwork marks (a normalised rectangle of its bounds) takes the mouse, so clicks beside a
// small switch reach the page under it.
template <typename Widget> class ArtworkControl : public MidiLearnControl<Widget>
{
public:
    using MidiLearnControl<Widget>::MidiLearnControl;
    ~ArtworkControl() override = default;

    bool hitTest (int x, int y) override
    {
        const auto w = this->getWidth() < 2 ? 1.0f : (float) this->getWidth();
        const auto h = this->getHeight() < 2 ? 1.0f : (float) this->getHeight();
        const float nx = (float) x / w, ny = (float) y / h;
        return hitArea.getX() <= nx && nx < hitArea.getRight() && hitArea.getY() <= ny && ny < hitArea.getBottom();
    }

    juce::Rectangle<float> hitArea { 0.0f, 0.0f, 1.0f, 1.0f };
};
} // namespace ZorvRevision
