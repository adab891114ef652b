/*
 * Runs the effects in place on one buffer, so each stage receives what the previous one left
 * there.
 */
#include "dsp/FxBoard.h"

namespace grisal::dsp
{
void FxBoard::reset() noexcept
{
    echo.reset();
    chamber.reset();
    contour.reset();
    // Both parts are cleared whatever their active flags say, whereas process skips an inactive
    // part.
    postDynamics.resetLow();
    postDynamics.resetSpectrum();
}

void FxBoard::process (juce::AudioBuffer<float>& buffer) noexcept
{
    echo.process (buffer);
    chamber.process (buffer);
    contour.process (buffer);
    if (postDynamics.dechugActive)
        postDynamics.processLow (buffer);
    if (postDynamics.deharshActive)
        postDynamics.processSpectrum (buffer);
}
} // namespace grisal::dsp
