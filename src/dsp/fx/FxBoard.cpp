/*
 * Runs the stages in place on one buffer, so each hears the previous one's output. The post
 * dynamics' low path and spectrum are tested apart, so one can be cleared while the other runs.
 */
#include "dsp/fx/FxBoard.h"

namespace grisal::dsp
{
void FxBoard::reset() noexcept
{
    echo.reset();
    chamber.reset();
    contour.reset();
    postDynamics.resetLow();
    postDynamics.resetSpectrum();
}

void FxBoard::process (juce::AudioBuffer<float>& buffer) noexcept
{
    echo.process (buffer);
    chamber.process (buffer);
    contour.process (buffer);

    // A stage switched off starts from silence when it comes back.
    if (postDynamics.dechugActive)
        postDynamics.processLow (buffer);
    else if (postDynamics.lowPathUsed())
        postDynamics.clearLow();

    if (postDynamics.deharshActive)
        postDynamics.processSpectrum (buffer);
    else if (postDynamics.spectrumUsed())
        postDynamics.resetSpectrum();
}
} // namespace grisal::dsp
