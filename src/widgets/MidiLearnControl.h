#pragma once

#include "widgets/PopupClickControl.h"

// A knob or switch that may be learnt: its popup click opens the MIDI menu for its target, which
// the editor binds as the popup action.
template <typename Base> using MidiLearnControl = PopupClickControl<Base>;
