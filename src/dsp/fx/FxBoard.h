#pragma once

#include "dsp/fx/FxChamber.h"
#include "dsp/fx/FxContour.h"
#include "dsp/fx/FxEcho.h"
#include "dsp/fx/PostDynamics.h"

namespace grisal::dsp
{
// Echo, chamber, contour and post dynamics, in that order, after the cabinet. Each member owns
// its switches and fades itself; the board only clears a post-dynamics stage once after it
// stops.
class FxBoard
{
public:
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    FxEcho echo;
    FxChamber chamber;
    FxContour contour;
    PostDynamics postDynamics;
};
} // namespace grisal::dsp
