// Prints, for every pedal voicing at its default knobs, how much switching it on changes the
// level after the amp and the cabinet (see PedalLevels.h), and the correction of its output trim
// in dB that makes the change 0 (the Merciless shares the Scream's trim and keeps its +10 dB).
// The pedals' trims are these corrections folded into their constants; run it again after a
// change of an amp model, the cabinet or a pedal circuit.
//
// Usage: kav_calibrate_pedal_levels <asset archive>
#include "PedalLevels.h"

#include "assets/AssetArchive.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <asset archive>\n", argv[0]);
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI framework;
    std::shared_ptr<AssetArchive> archive = AssetArchive::open (juce::File (juce::String (argv[1])));
    const ampModelLoading::AssetOpener models =
        [archive] (const juce::String& name) -> std::unique_ptr<juce::InputStream>
    {
        const auto& block = archive->get ("legacy/" + name);
        return block.getSize() > 0 ? std::make_unique<juce::MemoryInputStream> (block, false) : nullptr;
    };

    const auto input = pedalLevels::material();
    const double off = pedalLevels::levelDb (models, input);
    const pedalLevels::Settings alone { { "ampbypass", 1.0f }, { "irenable", 0.0f } };
    const double offAlone = pedalLevels::levelDb (models, input, nullptr, 0.0, alone);
    std::printf ("pedals off: %.2f dB after the amp and cabinet\n", off);
    for (const auto& voicing : pedalLevels::voicings())
    {
        // The change grows with the trim, by less than one for one where the amp compresses:
        // secant steps from a slope of one.
        double trim = 0.0, change = pedalLevels::levelDb (models, input, &voicing) - off;
        const double measured = change;
        double slope = 1.0;
        for (int step = 0; step < 8 && std::abs (change) > 0.01 && voicing.pedal != 4; ++step)
        {
            const double next = trim - change / slope;
            const double nextChange = pedalLevels::levelDb (models, input, &voicing, next) - off;
            slope = std::max (0.05, (nextChange - change) / (next - trim));
            trim = next;
            change = nextChange;
        }
        const double pedalAlone = pedalLevels::levelDb (models, input, &voicing, 0.0, alone) - offAlone;
        std::printf ("%-20s on: %+6.2f dB at its output, %+6.2f dB after the amp and cabinet; a trim of %+6.2f dB "
                     "(x %.6f) would make that 0 (left %+.2f)\n",
                     voicing.name, pedalAlone, measured, trim, std::pow (10.0, trim / 20.0), change);
    }
    return 0;
}
