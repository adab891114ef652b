// Measures the shipped amp models and the designed cabinets and writes the two level tables the
// signal chain applies, as sources the core compiles:
//
//   AmpReferenceMatchTable.cpp  kAmpReferenceMatchGainDb[variant][step]: the gain that plays the
//                               blended models of a variant (bank + 2 x boost) at gain step k
//                               (position 1 + k / 8), through the voicing filters, at the
//                               recipe's reference level;
//   FinalPathTransferTable.cpp  kFinalPathTransferMatchDb[cabinet][variant][step]: what makes up
//                               for the level a designed cabinet (default microphone) takes from
//                               that sound, so every cabinet plays as loud as no cabinet.
//
// From the recipe's "levels": the reference level, what the cabinet stage's fixed gains take off
// each cabinet against none (cabinetPathDb), and how many seconds of material to play. The
// models play plucked strings at the recipe's input level in the neural engine, after and
// before the boost stage at the set's "boostStage" drive where the chain plays them with it.
// The blend of two neighbouring positions, the voicing and the cabinets are linear, so a step is
// measured from the spectra of the nine positions: the power of (1 - f) Y_p + f Y_p+1 through
// the voicing's magnitude, and through the voicing's and the cabinet's; with the boost stage's
// second half after the blend, from the spectrum of that.
//
// Usage: kav_make_amp_level_tables <recipe.json> <asset archive> <output folder>
#include "CalibrationSignal.h"

#include "assets/AssetArchive.h"
#include "core/cabinet/CabMicIrDesigner.h"
#include "core/chain/VoicingFilters.h"
#include "dsp/boost/BoostDrive.h"
#include "neural/model.h"

#include <juce_dsp/juce_dsp.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using nlohmann::json;
using Spectrum = std::vector<std::complex<double>>;

constexpr double rate = 48000.0;
constexpr int variants = 4;
constexpr int positions = 9;
constexpr int steps = 65;
constexpr int cabinets = zorvamp::CabMicIrDesigner::numCabinets;
constexpr int settle = 8192; // more than the models' receptive field of 6347 samples
constexpr int fftOrder = 17; // holds the settling and the material
constexpr int fftSize = 1 << fftOrder;
constexpr int bins = fftSize / 2 + 1;
constexpr int voicingGrid = 2048; // the voicing's magnitude is smooth: read between grid points
constexpr int block = 512;

Spectrum spectrumOf (const std::vector<float>& x)
{
    juce::dsp::FFT fft (fftOrder);
    std::vector<float> data (2 * fftSize, 0.0f);
    std::copy (x.begin(), x.begin() + std::min<long> (static_cast<long> (x.size()), fftSize), data.begin());
    fft.performRealOnlyForwardTransform (data.data(), true);
    Spectrum s (bins);
    for (int k = 0; k < bins; ++k)
        s[static_cast<size_t> (k)] = { data[static_cast<size_t> (2 * k)], data[static_cast<size_t> (2 * k + 1)] };
    return s;
}

// The settled output of a shipped model, delayed as the amp stage aligns it, silent before the
// material starts so that only the material counts.
std::vector<float> play (AssetArchive& archive, const std::string& file, const std::vector<float>& input, int delay)
{
    const auto& data = archive.get ("legacy/" + juce::String (file));
    if (data.getSize() == 0)
        throw std::runtime_error ("the archive holds no " + file);
    const auto* text = static_cast<const char*> (data.getData());
    auto model = neural::get_dsp (json::parse (text, text + data.getSize()));
    model->Reset (rate, block);

    std::vector<float> output (input.size());
    for (size_t start = 0; start < input.size(); start += block)
    {
        const int n = static_cast<int> (std::min<size_t> (block, input.size() - start));
        float* in = const_cast<float*> (input.data() + start);
        float* out = output.data() + start;
        model->process (&in, &out, n);
    }
    std::vector<float> aligned (input.size(), 0.0f);
    for (size_t i = static_cast<size_t> (settle); i < input.size(); ++i)
        aligned[i] = output[i - static_cast<size_t> (delay)];
    return aligned;
}

// One half of the boost stage at a drive amount: the part before the models or the part after.
std::vector<float> boosted (std::vector<float> x, double amount, bool beforeModels)
{
    grisal::dsp::BoostDrive boost;
    boost.amount = boost.previousAmount = static_cast<float> (amount);
    boost.prepare (rate, block);
    for (size_t start = 0; start < x.size(); start += block)
    {
        const int n = static_cast<int> (std::min<size_t> (block, x.size() - start));
        if (beforeModels)
            boost.processPre (x.data() + start, n);
        else
            boost.processPost (x.data() + start, n);
    }
    return x;
}

// Power gain of the designed cabinets (default microphone) at every bin.
std::array<std::vector<double>, cabinets> cabinetPower()
{
    const zorvamp::CabMicIrDesigner designer;
    std::array<std::vector<double>, cabinets> power;
    for (int c = 0; c < cabinets; ++c)
    {
        const auto ir = designer.design (c, {}, false, true);
        std::vector<float> response (ir.getReadPointer (0), ir.getReadPointer (0) + ir.getNumSamples());
        const auto h = spectrumOf (response);
        auto& p = power[static_cast<size_t> (c)];
        p.resize (bins);
        for (int k = 0; k < bins; ++k)
            p[static_cast<size_t> (k)] = std::norm (h[static_cast<size_t> (k)]);
    }
    return power;
}

// Power gain of the voicing filters at a gain value, at every bin.
std::vector<double> voicingPower (VoicingFilters& voicing, int variant, float gainValue)
{
    voicing.update (rate, static_cast<std::uint64_t> (variant), gainValue, true);
    std::vector<double> grid (voicingGrid + 1);
    for (int g = 0; g <= voicingGrid; ++g)
    {
        const double hz = 0.5 * rate * g / voicingGrid;
        double m = 1.0;
        for (int s = 0; s < kVoicingSectionCount; ++s)
            m *= voicing.design (s).getMagnitudeForFrequency (hz, rate);
        grid[static_cast<size_t> (g)] = m * m;
    }
    std::vector<double> power (bins);
    for (int k = 0; k < bins; ++k)
    {
        const double at = static_cast<double> (k) * voicingGrid / (bins - 1);
        const int g = std::min (static_cast<int> (at), voicingGrid - 1);
        const double f = at - g;
        power[static_cast<size_t> (k)] =
            grid[static_cast<size_t> (g)] * (1.0 - f) + grid[static_cast<size_t> (g + 1)] * f;
    }
    return power;
}

std::string row (const float* values, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%.6ff,", static_cast<double> (values[i]));
        s += (i % 8 == 0 ? "\n        " : " ") + std::string (text);
    }
    return s;
}

void write (const std::string& path, const std::string& text)
{
    std::ofstream out (path, std::ios::binary);
    out << text;
    if (! out)
        throw std::runtime_error ("cannot write " + path);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: kav_make_amp_level_tables <recipe.json> <asset archive> <output folder>\n";
        return 2;
    }
    try
    {
        std::ifstream in (argv[1]);
        const auto recipe = json::parse (in);
        auto archive = AssetArchive::open (juce::File (juce::String (argv[2])));
        const std::string folder = argv[3];
        const auto& levels = recipe.at ("levels");
        const double referenceDb = levels.at ("referenceLevelDb");
        const auto cabinetPathDb = levels.at ("cabinetPathDb").get<std::vector<double>>();

        const auto material =
            levelCalibration::pluckedPlaying (rate, recipe.at ("inputLevelDb"), levels.at ("seconds"));
        if (settle + material.size() > static_cast<size_t> (fftSize))
            throw std::runtime_error ("the material is longer than the transform");
        std::vector<float> input (settle + material.size(), 0.0f);
        for (size_t i = 0; i < material.size(); ++i)
            input[settle + i] = static_cast<float> (material[i]);
        const auto length = static_cast<double> (material.size());

        const auto cabinet = cabinetPower();
        VoicingFilters voicing;
        float reference[variants][steps] {};
        float finalPath[cabinets + 1][variants][steps] {};
        std::array<bool, variants> measured {};

        for (const auto& set : recipe.at ("sets"))
        {
            const int v = set.at ("variant");
            if (v < 0 || v >= variants || measured[static_cast<size_t> (v)])
                throw std::runtime_error ("the recipe holds each variant once");
            measured[static_cast<size_t> (v)] = true;
            const double boost = set.value ("boostStage", 0.0);
            const auto modelInput = boost > 0.0 ? boosted (input, boost, true) : input;
            std::array<std::vector<float>, positions> y;
            std::array<Spectrum, positions> spectra;
            for (int p = 1; p <= positions; ++p)
            {
                const int delay =
                    recipe.at ("alignDelay").at (static_cast<size_t> (v)).at (static_cast<size_t> (p - 1));
                const auto file = set.at ("prefix").get<std::string>() + "0" + std::to_string (p) + ".nmod";
                auto& out = y[static_cast<size_t> (p - 1)];
                out = play (*archive, file, modelInput, delay);
                if (boost <= 0.0)
                    spectra[static_cast<size_t> (p - 1)] = spectrumOf (out);
            }

            for (int k = 0; k < steps; ++k)
            {
                const int lower = std::min (k / 8, positions - 2);
                const double f = (k - 8 * lower) / 8.0;
                std::vector<double> blend (bins);
                if (boost > 0.0)
                {
                    const auto& a = y[static_cast<size_t> (lower)];
                    const auto& b = y[static_cast<size_t> (lower + 1)];
                    std::vector<float> mixed (a.size());
                    for (size_t i = 0; i < a.size(); ++i)
                        mixed[i] = static_cast<float> ((1.0 - f) * a[i] + f * b[i]);
                    const auto s = spectrumOf (boosted (mixed, boost, false));
                    for (size_t i = 0; i < blend.size(); ++i)
                        blend[i] = std::norm (s[i]);
                }
                else
                {
                    const auto& a = spectra[static_cast<size_t> (lower)];
                    const auto& b = spectra[static_cast<size_t> (lower + 1)];
                    for (size_t i = 0; i < blend.size(); ++i)
                        blend[i] = std::norm ((1.0 - f) * a[i] + f * b[i]);
                }
                const auto voiced = voicingPower (voicing, v, 1.0f + static_cast<float> (k) / 8.0f);

                double power = 0.0;
                std::array<double, cabinets> throughCabinet {};
                for (int bin = 0; bin < bins; ++bin)
                {
                    const auto i = static_cast<size_t> (bin);
                    // Both halves of the spectrum but DC and the top bin once.
                    const double twice = bin == 0 || bin == bins - 1 ? 1.0 : 2.0;
                    const double p = twice * voiced[i] * blend[i];
                    power += p;
                    for (int c = 0; c < cabinets; ++c)
                        throughCabinet[static_cast<size_t> (c)] += p * cabinet[static_cast<size_t> (c)][i];
                }
                const double levelDb = 10.0 * std::log10 (power / (fftSize * length));
                reference[v][k] = static_cast<float> (referenceDb - levelDb);
                for (int c = 0; c < cabinets; ++c)
                    finalPath[c + 1][v][k] =
                        static_cast<float> (-10.0 * std::log10 (throughCabinet[static_cast<size_t> (c)] / power)
                                            - cabinetPathDb.at (static_cast<size_t> (c)));
            }
        }

        if (std::find (measured.begin(), measured.end(), false) != measured.end())
            throw std::runtime_error ("the recipe holds each variant once");

        std::string amp = "// Generated by kav_make_amp_level_tables from the shipped amp models.\n"
                          "#include \"core/amp/AmpReferenceMatchTable.h\"\n\n"
                          "const float kAmpReferenceMatchGainDb[4][65] {";
        for (const auto& r : reference)
            amp += "\n    {" + row (r, steps) + "\n    },";
        write (folder + "/AmpReferenceMatchTable.cpp", amp + "\n};\n");

        std::string cab =
            "// Generated by kav_make_amp_level_tables from the shipped amp models and the designed cabinets.\n"
            "#include \"core/cabinet/FinalPathTransferTable.h\"\n\n"
            "const FinalPathTable kFinalPathTransferMatchDb { {";
        for (const auto& perCabinet : finalPath)
        {
            cab += "\n    { {";
            for (const auto& r : perCabinet)
                cab += "\n        { {" + row (r, steps) + "\n        } },";
            cab += "\n    } },";
        }
        write (folder + "/FinalPathTransferTable.cpp", cab + "\n} };\n");
    }
    catch (const std::exception& e)
    {
        std::cerr << "kav_make_amp_level_tables: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
