#pragma once

#include "dsp/pedals/PedalScream.h"

namespace grisal::dsp
{
// Pedal 5: the Scream's circuit, which the board drives fully wet, without Focus and 10 dB louder.
class PedalMerciless : public PedalScream
{
};
} // namespace grisal::dsp
