// Draws the editor's artwork: the images, the layout description and the page origins of the
// asset archive, and the design assets and pedal artwork compiled into the module. Same
// arguments, same bytes: there is no clock, no randomness outside the seeded noise and no
// dependence on the machine's fonts.
//
// Usage: kav_make_artwork <archive folder> <in-file folder> <sans regular .ttf> <sans bold .ttf>
#include "Artwork.h"
#include "LayoutDescription.h"

#include <functional>
#include <iostream>
#include <vector>

namespace art
{
void makeLayoutDescription (Output& out)
{
    out.archiveText ("legacy/KAVAMP_GUI.json", layout::json());
}

void makePageLayers (Output& out)
{
    juce::DynamicObject::Ptr origins (new juce::DynamicObject());
    addAmpPageLayers (out, *origins);
    addCabPageLayers (out, *origins);
    out.archiveText ("revision/pages/origins.json", juce::JSON::toString (juce::var (origins.get()), false) + "\n");
}
} // namespace art

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::cerr << "usage: kav_make_artwork <archive folder> <in-file folder> <sans regular> <sans bold>\n";
        return 2;
    }
    try
    {
        art::loadFonts (juce::File (argv[3]), juce::File (argv[4]));
        art::Output out { juce::File (argv[1]), juce::File (argv[2]) };
        const std::vector<std::function<void (art::Output&)>> pieces {
            art::makeLayoutDescription, art::makePageBackground, art::makeAmpHeads,   art::makePageLayers,
            art::makeKnobStrips,        art::makeControls,       art::makeCleanIcons, art::makeDesignAssets,
            art::makeMicrophones,       art::makePostRack,       art::makePedals,     art::makeRackUnits,
            art::makePedalBoard,
        };
        for (const auto& piece : pieces)
            piece (out);
        out.writeManifests();
    }
    catch (const std::exception& e)
    {
        std::cerr << "kav_make_artwork: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
