#pragma once

#include "dsp/FxChamber.h"
#include "dsp/FxContour.h"
#include "dsp/FxEcho.h"
#include "dsp/PostDynamics.h"

namespace grisal::dsp
{
// Echo, chamber, contour and post dynamics, in that order, after the cabinet.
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
