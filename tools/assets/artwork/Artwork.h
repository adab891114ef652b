#pragma once

// Every piece of artwork the generator draws, one function per piece. A new device or panel adds
// its own file with one such function and one line in MakeArtwork.cpp.

#include "ArtKit.h"

namespace art
{
void makePageBackground (Output& out);
void makeAmpHeads (Output& out);
// The layers of the AMP and CAB pages and where they go inside the background
// ("pages/origins.json").
void makePageLayers (Output& out);
void addAmpPageLayers (Output& out, juce::DynamicObject& origins);
void addCabPageLayers (Output& out, juce::DynamicObject& origins);
void makeKnobStrips (Output& out);
void makeControls (Output& out);
void makeCleanIcons (Output& out);
void makeDesignAssets (Output& out);
void makeLayoutDescription (Output& out);
void makeMicrophones (Output& out);
void makePostRack (Output& out);
void makePedals (Output& out);
void makeRackUnits (Output& out);
void makePedalBoard (Output& out);

// The maker's logo in white at the given alpha; the logo buttons and the design assets share it.
juce::Image makerLogo (int w, int h, float alpha);
} // namespace art
