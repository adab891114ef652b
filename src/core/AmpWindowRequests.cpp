/*
 * Records the requested value first and raises the shared pending flag last, applying nothing
 * here.
 */
#include "core/PluginProcessor.h"

void KAVAMPAudioProcessor::setAmpChannelBEnabled (bool enabled) noexcept
{
    requestedBank = enabled;
    ampUpdatePending.store (true);
}

void KAVAMPAudioProcessor::setAmpBoostEnabled (bool enabled) noexcept
{
    requestedBoost = enabled;
    ampUpdatePending.store (true);
}
