// Builds the cabinet data of the module from the documented curves in resources/cabinets.json:
// the 18 microphone responses (three cabinets x six microphone types) as WAV files compiled into
// the module, the designer's band tables, and the three cabinet files of the asset archive.
//
// A response's magnitude is the sum, in dB, of its cabinet's curve and its microphone's curve;
// each curve is a chain of analog second-order sections (high-pass, low-pass, peaking bell)
// evaluated on the frequency axis. The magnitude is normalised to 0 dB on average between
// 200 Hz and 4 kHz, turned into a minimum-phase impulse response (folded real cepstrum) and cut
// to the cabinet's length with a half-cosine fade over its last fifth. Band tables are smooth
// monotone cubic curves through the control points of the recipe.
//
// Usage: kav_make_cabinet_data <recipe.json> <source output folder> <archive output folder>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Complex = std::complex<double>;
using nlohmann::json;

constexpr double pi = 3.14159265358979323846;
constexpr int fftSize = 16384;
constexpr int numBands = 240;
constexpr int numTypes = 6;

//==============================================================================
double sectionDb (const json& section, double hz)
{
    const std::string type = section.at ("type");
    const double w = hz / section.at ("hz").get<double>();
    const double q = section.value ("q", 0.7071);
    const double w2 = w * w;
    const double den = (1.0 - w2) * (1.0 - w2) + (w / q) * (w / q);
    if (type == "highpass")
        return 10.0 * std::log10 (std::max (w2 * w2 / den, 1e-30));
    if (type == "lowpass")
        return 10.0 * std::log10 (std::max (1.0 / den, 1e-30));
    if (type == "peak")
    {
        const double a = std::pow (10.0, section.at ("db").get<double>() / 40.0);
        const double num = (1.0 - w2) * (1.0 - w2) + (w * a / q) * (w * a / q);
        const double d = (1.0 - w2) * (1.0 - w2) + (w / (a * q)) * (w / (a * q));
        return 10.0 * std::log10 (num / d);
    }
    throw std::runtime_error ("unknown curve section " + type);
}

double curveDb (const json& curve, double hz)
{
    double db = 0.0;
    for (const auto& section : curve)
        db += sectionDb (section, hz);
    return db;
}

//==============================================================================
void fft (std::vector<Complex>& x, bool inverse)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = 2.0 * pi / static_cast<double> (len) * (inverse ? 1.0 : -1.0);
        for (size_t start = 0; start < n; start += len)
            for (size_t k = 0; k < len / 2; ++k)
            {
                const Complex w = std::polar (1.0, angle * static_cast<double> (k));
                const Complex u = x[start + k];
                const Complex v = x[start + k + len / 2] * w;
                x[start + k] = u + v;
                x[start + k + len / 2] = u - v;
            }
    }
    if (inverse)
        for (auto& value : x)
            value /= static_cast<double> (n);
}

// Minimum-phase impulse response of a magnitude given in dB on bins 0 .. fftSize / 2.
std::vector<double> minimumPhase (const std::vector<double>& magnitudeDb, int frames)
{
    std::vector<Complex> spectrum (fftSize);
    for (int k = 0; k <= fftSize / 2; ++k)
    {
        const double logMagnitude = magnitudeDb[static_cast<size_t> (k)] * std::log (10.0) / 20.0;
        spectrum[static_cast<size_t> (k)] = logMagnitude;
        if (k > 0 && k < fftSize / 2)
            spectrum[static_cast<size_t> (fftSize - k)] = logMagnitude;
    }
    fft (spectrum, true);
    for (int n = 1; n < fftSize / 2; ++n)
        spectrum[static_cast<size_t> (n)] = 2.0 * spectrum[static_cast<size_t> (n)].real();
    spectrum[0] = spectrum[0].real();
    spectrum[fftSize / 2] = spectrum[fftSize / 2].real();
    for (int n = fftSize / 2 + 1; n < fftSize; ++n)
        spectrum[static_cast<size_t> (n)] = 0.0;
    fft (spectrum, false);
    for (auto& value : spectrum)
        value = std::exp (value);
    fft (spectrum, true);

    std::vector<double> response (static_cast<size_t> (frames));
    const int fadeStart = frames - frames / 5;
    for (int n = 0; n < frames; ++n)
    {
        double gain = 1.0;
        if (n >= fadeStart)
            gain = 0.5 + 0.5 * std::cos (pi * (n - fadeStart) / static_cast<double> (frames - fadeStart));
        response[static_cast<size_t> (n)] = spectrum[static_cast<size_t> (n)].real() * gain;
    }
    return response;
}

std::vector<double> responseFor (const json& cabinet, const json& microphone, double sampleRate)
{
    std::vector<double> db (fftSize / 2 + 1);
    for (int k = 0; k <= fftSize / 2; ++k)
    {
        const double hz = std::max (1.0, k * sampleRate / fftSize);
        db[static_cast<size_t> (k)] = curveDb (cabinet.at ("curve"), hz) + curveDb (microphone.at ("curve"), hz);
    }

    // 0 dB on average over the speaker's main band, with a floor 120 dB under the peak so the
    // logarithm stays finite where the curves fall away.
    double sum = 0.0;
    int count = 0;
    for (int k = 0; k <= fftSize / 2; ++k)
    {
        const double hz = k * sampleRate / fftSize;
        if (hz >= 200.0 && hz <= 4000.0)
        {
            sum += db[static_cast<size_t> (k)];
            ++count;
        }
    }
    const double offset = sum / count;
    const double peak = *std::max_element (db.begin(), db.end()) - offset;
    for (auto& value : db)
        value = std::max (value - offset, peak - 120.0);

    return minimumPhase (db, cabinet.at ("frames").get<int>());
}

//==============================================================================
std::string wavFile (const std::vector<double>& left, const std::vector<double>& right, int sampleRate)
{
    const auto frames = static_cast<uint32_t> (left.size());
    const uint32_t dataBytes = frames * 6;
    std::string out;
    const auto u32 = [&out] (uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back (static_cast<char> ((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&out] (uint32_t v)
    {
        out.push_back (static_cast<char> (v & 0xff));
        out.push_back (static_cast<char> ((v >> 8) & 0xff));
    };
    out += "RIFF";
    u32 (36 + dataBytes);
    out += "WAVEfmt ";
    u32 (16);
    u16 (1); // integer PCM
    u16 (2);
    u32 (static_cast<uint32_t> (sampleRate));
    u32 (static_cast<uint32_t> (sampleRate) * 6);
    u16 (6);
    u16 (24);
    out += "data";
    u32 (dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
        for (const auto* channel : { &left, &right })
        {
            // A clipped response would no longer be the designed curve.
            if (std::abs ((*channel)[i]) > 1.0)
                throw std::runtime_error ("a response exceeds full scale");
            const auto sample = static_cast<int32_t> (std::round ((*channel)[i] * 8388607.0));
            const auto bits = static_cast<uint32_t> (sample);
            for (int b = 0; b < 3; ++b)
                out.push_back (static_cast<char> ((bits >> (8 * b)) & 0xff));
        }
    return out;
}

//==============================================================================
// Fritsch-Carlson monotone cubic through (band, dB) points: hits every point, no overshoot.
std::vector<double> bandCurve (const json& points)
{
    std::vector<double> x, y;
    for (const auto& p : points)
    {
        x.push_back (p.at (0).get<double>());
        y.push_back (p.at (1).get<double>());
    }
    const size_t n = x.size();
    if (n < 2 || x.front() != 0.0 || x.back() != numBands - 1)
        throw std::runtime_error ("a band curve must run from band 0 to band 239");

    std::vector<double> slope (n - 1), tangent (n);
    for (size_t i = 0; i + 1 < n; ++i)
        slope[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    tangent[0] = slope[0];
    tangent[n - 1] = slope[n - 2];
    for (size_t i = 1; i + 1 < n; ++i)
        tangent[i] = slope[i - 1] * slope[i] <= 0.0 ? 0.0 : (slope[i - 1] + slope[i]) / 2.0;
    for (size_t i = 0; i + 1 < n; ++i)
    {
        if (slope[i] == 0.0)
        {
            tangent[i] = tangent[i + 1] = 0.0;
            continue;
        }
        const double a = tangent[i] / slope[i], b = tangent[i + 1] / slope[i];
        if (a * a + b * b > 9.0)
        {
            const double t = 3.0 / std::sqrt (a * a + b * b);
            tangent[i] = t * a * slope[i];
            tangent[i + 1] = t * b * slope[i];
        }
    }

    std::vector<double> curve (numBands);
    for (int band = 0; band < numBands; ++band)
    {
        size_t i = 0;
        while (i + 2 < n && band > x[i + 1])
            ++i;
        const double h = x[i + 1] - x[i];
        const double t = (band - x[i]) / h;
        const double t2 = t * t, t3 = t2 * t;
        curve[static_cast<size_t> (band)] = (2 * t3 - 3 * t2 + 1) * y[i] + (t3 - 2 * t2 + t) * h * tangent[i]
                                            + (-2 * t3 + 3 * t2) * y[i + 1] + (t3 - t2) * h * tangent[i + 1];
    }
    return curve;
}

// A bump that is zero outside [first, last], rises to its peak at `peakBand` and meets the
// given end values exactly: a Gaussian with its own width on each side of the peak.
std::vector<double> bumpCurve (const json& bump)
{
    const int first = bump.at ("firstBand"), peakBand = bump.at ("peakBand"), last = bump.at ("lastBand");
    const double peak = bump.at ("peakDb");
    const double widthBelow = (peakBand - first) / std::sqrt (2.0 * std::log (peak / bump.at ("startDb").get<double>()));
    const double widthAbove = (last - peakBand) / std::sqrt (2.0 * std::log (peak / bump.at ("endDb").get<double>()));
    std::vector<double> curve (numBands, 0.0);
    for (int band = first; band <= last; ++band)
    {
        const double width = band < peakBand ? widthBelow : widthAbove;
        const double d = (band - peakBand) / width;
        curve[static_cast<size_t> (band)] = peak * std::exp (-0.5 * d * d);
    }
    return curve;
}

//==============================================================================
std::string floatLiteral (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.9g", static_cast<double> (static_cast<float> (value)));
    std::string s (text);
    if (s.find_first_of (".e") == std::string::npos)
        s += ".0";
    return s + "f";
}

std::string floatRow (const std::vector<double>& values)
{
    std::ostringstream out;
    out << "{ ";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i == 0 ? "" : ", ") << floatLiteral (values[i]);
    out << " }";
    return out.str();
}

std::string bytesLiteral (const std::string& bytes)
{
    std::ostringstream out;
    char hex[8];
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (i % 32 == 0)
            out << (i == 0 ? "    \"" : "\"\n    \"");
        std::snprintf (hex, sizeof (hex), "\\x%02x", static_cast<unsigned> (static_cast<unsigned char> (bytes[i])));
        out << hex;
    }
    out << "\"";
    return out.str();
}

void writeFile (const std::string& path, const std::string& content)
{
    std::ofstream out (path, std::ios::binary);
    out << content;
    if (! out)
        throw std::runtime_error ("cannot write " + path);
}

const char* const generatedNote = "// Generated by kav_make_cabinet_data from resources/cabinets.json; do not edit.\n";

void writeMicIrs (const json& recipe, const std::string& folder)
{
    const double rate = recipe.at ("sampleRate");
    const auto& cabinets = recipe.at ("cabinets");
    const auto& microphones = recipe.at ("microphones");
    const auto& levels = recipe.at ("irLevelsDb");

    std::ostringstream out;
    out << generatedNote << "#include \"assets/ZorvCabMicIrs.h\"\n\nnamespace ZorvCabMicIrs\n{\nnamespace\n{\n";
    std::vector<size_t> sizes;
    for (size_t c = 0; c < cabinets.size(); ++c)
        for (size_t t = 0; t < microphones.size(); ++t)
        {
            // Both channels carry the same response; the designer reads the first.
            const auto response = responseFor (cabinets[c], microphones[t], rate);
            const auto wav = wavFile (response, response, static_cast<int> (rate));
            sizes.push_back (wav.size());
            out << "const char ir" << c * numTypes + t << "[] =\n" << bytesLiteral (wav) << ";\n\n";
        }
    out << "} // namespace\n\nconst std::array<Entry, numCabinets * numTypes> irs { {\n";
    for (size_t i = 0; i < sizes.size(); ++i)
        out << "    { ir" << i << ", " << sizes[i] << ", " << floatLiteral (levels.at (i).get<double>()) << " },\n";
    out << "} };\n\n";

    const auto& bump = recipe.at ("correctionBump");
    out << "const std::array<std::array<float, numBands>, numCabinets> correctionDb { {\n";
    for (int c = 0; c < static_cast<int> (cabinets.size()); ++c)
        out << "    " << floatRow (c == bump.at ("cabinet").get<int>() ? bumpCurve (bump) : std::vector<double> (numBands, 0.0))
            << ",\n";
    out << "} };\n} // namespace ZorvCabMicIrs\n";
    writeFile (folder + "/ZorvCabMicIrs.cpp", out.str());
}

void writeResponses (const json& recipe, const std::string& folder)
{
    std::vector<double> levels (52, 0.0);
    for (const auto& [index, value] : recipe.at ("responseLevels").items())
        levels.at (std::stoul (index)) = value.get<double>();

    std::vector<std::vector<double>> curves (50, std::vector<double> (numBands, 0.0));
    for (const auto& [index, points] : recipe.at ("responseCurves").items())
        curves.at (std::stoul (index)) = bandCurve (points);

    std::ostringstream out;
    out << generatedNote << "#include \"assets/ZorvCabResponses.h\"\n\nnamespace ZorvCabResponses\n{\n";
    out << "const std::array<float, 52> levels " << floatRow (levels) << ";\n\n";
    out << "const std::array<std::array<float, numBands>, 50> curves { {\n";
    for (const auto& row : curves)
        out << "    " << floatRow (row) << ",\n";
    out << "} };\n} // namespace ZorvCabResponses\n";
    writeFile (folder + "/ZorvCabResponses.cpp", out.str());
}

void writeDistance (const json& recipe, const std::string& folder)
{
    const auto distances = recipe.at ("distances").get<std::vector<double>>();
    const auto shape = bandCurve (recipe.at ("distanceShape"));
    const double exponent = recipe.at ("distanceExponent");

    // Farther away the microphone loses proximity bass and some air; the change grows with the
    // distance and reaches the full shape at the last grid point.
    std::ostringstream out;
    out << generatedNote << "#include \"assets/ZorvCabDistance.h\"\n\nnamespace ZorvCabDistance\n{\n";
    out << "const std::array<float, 7> distances " << floatRow (distances) << ";\n\n";
    out << "const std::array<std::array<float, numBands>, 7> curves { {\n";
    for (const double d : distances)
    {
        const double amount = std::pow (d / distances.back(), exponent);
        std::vector<double> row (numBands);
        for (int b = 0; b < numBands; ++b)
            row[static_cast<size_t> (b)] = amount * shape[static_cast<size_t> (b)];
        out << "    " << floatRow (row) << ",\n";
    }
    out << "} };\n} // namespace ZorvCabDistance\n";
    writeFile (folder + "/ZorvCabDistance.cpp", out.str());
}

void writeCabinetFiles (const json& recipe, const std::string& folder)
{
    const double rate = recipe.at ("sampleRate");
    const auto& levels = recipe.at ("irLevelsDb");
    for (const auto& file : recipe.at ("cabinetFiles"))
    {
        const int c = file.at ("cabinet");
        const auto& cabinet = recipe.at ("cabinets").at (static_cast<size_t> (c));
        std::vector<double> channels[2];
        for (int side = 0; side < 2; ++side)
        {
            const int t = file.at (side == 0 ? "left" : "right");
            const double gain = std::pow (10.0, levels.at (static_cast<size_t> (c * numTypes + t)).get<double>() / 20.0);
            channels[side] = responseFor (cabinet, recipe.at ("microphones").at (static_cast<size_t> (t)), rate);
            for (auto& value : channels[side])
                value *= gain;
        }
        writeFile (folder + "/" + file.at ("file").get<std::string>(),
                   wavFile (channels[0], channels[1], static_cast<int> (rate)));
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: kav_make_cabinet_data <recipe.json> <source folder> <archive folder>\n";
        return 2;
    }
    try
    {
        std::ifstream in (argv[1]);
        const auto recipe = json::parse (in);
        writeMicIrs (recipe, argv[2]);
        writeResponses (recipe, argv[2]);
        writeDistance (recipe, argv[2]);
        writeCabinetFiles (recipe, argv[3]);
    }
    catch (const std::exception& e)
    {
        std::cerr << "kav_make_cabinet_data: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
