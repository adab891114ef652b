// Writes the amp and pedal model files of the asset archive from resources/amp-models.json.
//
// Every file is a WaveNet of the fast fixed shape (one layer array of 23 dilated layers, 3
// channels, LeakyReLU with slope 0.01, a 16-tap head), and its weights are designed, not
// trained. The network is used as a small signal-flow machine: the residual channels r0, r1, r2
// are registers, activation channels 1 and 2 are hidden work units, and activation channel 0 is
// the only one the head listens to. A unit whose input always stays above zero (a bias B larger
// than the signal) is linear, so a layer can rewrite a register with any short dilated FIR:
// unit = B + FIR(r) - r, register += unit - B. Units with small biases are ReLU kinks.
//
//   layers 0-3   (dilation 1, 3, 7, 17)  pre-emphasis and bass cut: r0 carries the input
//                                         delayed by 58 samples through a linear-phase treble
//                                         lift, r1 a cascade of box filters of the input with the
//                                         same delay; r0 - bassCut * r1 is the input with its
//                                         lows cut by the given fraction.
//   layers 4-15                           the gain-staged asymmetric saturation: 24 ReLU units of
//                                         u = drive * (r0 - bassCut * r1) sum, through the 1x1
//                                         weights, into r2 the piecewise-linear curve through
//                                         the points of a biased tanh at the shaper nodes (flat
//                                         beyond the last node; negative nodes spread wider).
//   layers 16-21 (dilation 1 ... 101)     r1 becomes a cascade of box filters of r2,
//   layer 22     (dilation 239)           whose last stage is subtracted from r2 in the single
//                                         output unit: a DC blocker without delay.
//   head                                  the post filter: a linear-phase 15-tap least-squares
//                                         fit of the voicing's curve, then the head scale that
//                                         sets the output level.
//
// Output levels are calibrated on guitar-like material (noise-excited plucks and picked tones of
// decaying partials) at the input level of the recipe: the output of gain position p of variant
// v (bank + 2 x boost) is set so that adding the processor's reference-match gain for that
// position plays it at the matched level. Positions that the processor delays by one sample to
// align neighbours get their head one sample early.
//
// Usage: kav_make_amp_models <recipe.json> <output folder>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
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
using nlohmann::json;

constexpr double pi = 3.14159265358979323846;
constexpr int channels = 3;
constexpr int numLayers = 23;
constexpr int headTaps = 16;
constexpr std::array<int, numLayers> kernelSizes { 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 15, 15, 6, 6, 6, 6, 6, 6, 6 };
constexpr std::array<int, numLayers> dilations { 1,  3, 7,  17, 41, 101, 239, 1,  3,   7,   17, 41,
                                                 101, 239, 1, 13, 1,  3,   7,   17, 41, 101, 239 };

constexpr double preBias = 16.0;  // the input path stays linear up to about +14 dBFS
constexpr double postBias = 8.0;  // the saturated signal stays well inside this
constexpr double leak = 0.01;     // LeakyReLU slope
constexpr int preDelay = 58;      // samples through layers 0-3
constexpr int firstShaperLayer = 4;
constexpr int firstBlockerLayer = 16;

//==============================================================================
struct Layer
{
    int kernel = 0, dilation = 0;
    std::vector<double> conv; // [out][in][tap]
    std::array<double, channels> bias {}, mixin {};
    std::array<std::array<double, channels>, channels> oneByOne {}; // [register][unit]
    std::array<double, channels> oneByOneBias {};

    // Adds `value` to the weight that multiplies input channel `in`, `delay` samples back.
    void tap (int out, int in, int delay, double value)
    {
        if (delay % dilation != 0 || delay / dilation >= kernel)
            throw std::logic_error ("delay out of the layer's reach");
        const int t = kernel - 1 - delay / dilation;
        conv[static_cast<size_t> ((out * channels + in) * kernel + t)] += value;
    }
};

struct Network
{
    std::array<double, channels> rechannel { 1.0, 0.0, 0.0 };
    std::vector<Layer> layers;
    std::array<std::array<double, headTaps>, channels> head {}; // [channel][tap]
    double headBias = 0.0, headScale = 1.0;

    Network()
    {
        for (int l = 0; l < numLayers; ++l)
        {
            Layer layer;
            layer.kernel = kernelSizes[static_cast<size_t> (l)];
            layer.dilation = dilations[static_cast<size_t> (l)];
            layer.conv.assign (static_cast<size_t> (channels * channels * layer.kernel), 0.0);
            layers.push_back (layer);
        }
    }

    // unit `unit` of layer l rewrites register `reg` with the FIR {delay, gain} of register `src`.
    void linearRewrite (int l, int unit, int reg, int src, const std::vector<std::pair<int, double>>& fir, double bias)
    {
        auto& layer = layers[static_cast<size_t> (l)];
        for (const auto& [delay, gain] : fir)
            layer.tap (unit, src, delay, gain);
        layer.tap (unit, reg, 0, -1.0);
        layer.bias[static_cast<size_t> (unit)] = bias;
        layer.oneByOne[static_cast<size_t> (reg)][static_cast<size_t> (unit)] = 1.0;
        layer.oneByOneBias[static_cast<size_t> (reg)] -= bias;
    }
};

std::vector<std::pair<int, double>> box (int taps, int dilation)
{
    std::vector<std::pair<int, double>> fir;
    for (int k = 0; k < taps; ++k)
        fir.emplace_back (k * dilation, 1.0 / taps);
    return fir;
}

//==============================================================================
// The parameters one model is designed from.
struct Design
{
    double drive = 1.0;      // linear gain into the saturation
    double bassCut = 0.5;    // fraction of the lows taken out before the saturation
    double treble = 0.5;     // lift of the pre-emphasis at 8 kHz is 1 + treble
    double asymmetry = 0.0;  // bias of the tanh the saturation follows
    double negativeNodeScale = 1.0;
    std::vector<double> nodes;
    std::vector<double> post; // 15 symmetric taps
    bool earlyHead = false;
};

// Treble lift, linear phase: 1 at DC, 1 + treble at 8 kHz, taps 3 samples apart, delay 6.
std::vector<std::pair<int, double>> preEmphasis (double treble, int extraDelay)
{
    const double c0 = 1.0 + 0.625 * treble, c1 = -0.25 * treble, c2 = -0.0625 * treble;
    return { { extraDelay, c2 }, { extraDelay + 3, c1 }, { extraDelay + 6, c0 }, { extraDelay + 9, c1 }, { extraDelay + 12, c2 } };
}

struct Kink
{
    double sign;      // +1 for a kink at u = threshold, -1 for one at u = -threshold
    double threshold; // >= 0
    double relu;      // weight of ReLU (sign * u - threshold) in the curve
};

// The saturation as ReLU kinks: the piecewise-linear curve through g (u) = (tanh (u + a) - tanh a)
// / (1 - tanh^2 a) at 0 and at the nodes (negative nodes spread by the scale), flat beyond.
std::vector<Kink> saturationKinks (const Design& d)
{
    const double ta = std::tanh (d.asymmetry);
    const auto g = [&] (double u) { return (std::tanh (u + d.asymmetry) - ta) / (1.0 - ta * ta); };

    std::vector<Kink> kinks;
    for (const double sign : { 1.0, -1.0 })
    {
        const double spread = sign > 0 ? 1.0 : d.negativeNodeScale;
        double previousNode = 0.0, previousSlope = 0.0;
        for (size_t k = 0; k <= d.nodes.size(); ++k)
        {
            // Slope of the curve along sign * u, from this node to the next.
            double slope = 0.0;
            if (k < d.nodes.size())
            {
                const double node = d.nodes[k] * spread;
                slope = (g (sign * node) - g (sign * previousNode)) / (node - previousNode);
            }
            kinks.push_back ({ sign, previousNode, slope - previousSlope });
            if (k < d.nodes.size())
                previousNode = d.nodes[k] * spread;
            previousSlope = slope;
        }
    }
    return kinks;
}

double relu (double z) { return z > 0.0 ? z : 0.0; }

double saturate (const std::vector<Kink>& kinks, double u)
{
    double y = 0.0;
    for (const auto& k : kinks)
        y += k.relu * relu (k.sign * u - k.threshold);
    return y;
}

Network build (const Design& d)
{
    Network net;

    // Layers 0-3: r0 = lifted input 58 samples late; r1 = box cascade of the input, same delay.
    net.linearRewrite (0, 1, 0, 0, { { 4, 1.0 } }, preBias);
    net.linearRewrite (0, 2, 1, 0, box (6, 1), preBias);
    net.linearRewrite (1, 1, 0, 0, preEmphasis (d.treble, 0), preBias);
    net.linearRewrite (1, 2, 1, 1, box (6, 3), preBias);
    net.linearRewrite (2, 1, 0, 0, { { 14, 1.0 } }, preBias);
    net.linearRewrite (2, 2, 1, 1, box (5, 7), preBias);
    net.linearRewrite (3, 1, 0, 0, { { 34, 1.0 } }, preBias);
    net.linearRewrite (3, 2, 1, 1, box (5, 17), preBias);

    // Layers 4-15: each kink as a LeakyReLU unit writing into r2. A LeakyReLU is
    // 0.99 ReLU (z) + 0.01 z; the linear leak of all units is folded into the two units at the
    // origin and the constant into r2's bias, so r2 is exactly the curve.
    const auto kinks = saturationKinks (d);
    if (kinks.size() != 2 * (firstBlockerLayer - firstShaperLayer))
        throw std::logic_error ("the saturation needs one unit per shaper slot");

    std::vector<double> weights (kinks.size());
    double leakSlope = 0.0, leakConstant = 0.0;
    for (size_t j = 0; j < kinks.size(); ++j)
        if (kinks[j].threshold > 0.0)
        {
            weights[j] = kinks[j].relu / (1.0 - leak);
            leakSlope += leak * weights[j] * kinks[j].sign;
            leakConstant -= leak * weights[j] * kinks[j].threshold;
        }
    // Origin units: ReLU (u) gets U0 - 0.01 U1 + leakSlope, ReLU (-u) gets U1 - 0.01 U0 - leakSlope.
    size_t up = 0, down = 0;
    for (size_t j = 0; j < kinks.size(); ++j)
        if (kinks[j].threshold == 0.0)
            (kinks[j].sign > 0 ? up : down) = j;
    const double a = kinks[up].relu - leakSlope, b = kinks[down].relu + leakSlope;
    weights[up] = (a + leak * b) / (1.0 - leak * leak);
    weights[down] = (b + leak * a) / (1.0 - leak * leak);

    for (size_t j = 0; j < kinks.size(); ++j)
    {
        const int l = firstShaperLayer + static_cast<int> (j / 2);
        const int unit = 1 + static_cast<int> (j % 2);
        auto& layer = net.layers[static_cast<size_t> (l)];
        const double gain = d.drive * kinks[j].sign;
        layer.tap (unit, 0, 0, gain);
        layer.tap (unit, 1, 0, -gain * d.bassCut);
        layer.bias[static_cast<size_t> (unit)] = -kinks[j].threshold;
        layer.oneByOne[2][static_cast<size_t> (unit)] = weights[j];
    }
    net.layers[firstShaperLayer].oneByOneBias[2] = -leakConstant;

    // Layers 16-21: r1 = box cascade of r2 (dilations 1 ... 101).
    net.linearRewrite (firstBlockerLayer, 1, 1, 2, box (6, 1), postBias);
    for (int l = firstBlockerLayer + 1; l < numLayers - 1; ++l)
        net.linearRewrite (l, 1, 1, 1, box (6, dilations[static_cast<size_t> (l)]), postBias);

    // Layer 22: the output unit, r2 minus the last box stage of r1.
    auto& last = net.layers[numLayers - 1];
    last.tap (0, 2, 0, 1.0);
    for (const auto& [delay, gain] : box (6, 239))
        last.tap (0, 1, delay, -gain);
    last.bias[0] = postBias;

    // Head: the post filter on channel 0; its constant input is taken back out by the head bias.
    const int firstTap = d.earlyHead ? 1 : 0;
    double postSum = 0.0;
    for (size_t k = 0; k < d.post.size(); ++k)
    {
        net.head[0][static_cast<size_t> (firstTap) + k] = d.post[k];
        postSum += d.post[k];
    }
    net.headBias = -postBias * postSum;
    return net;
}

//==============================================================================
// The designed signal flow, sample by sample, for calibration. It is what the network computes
// when every linear unit stays in its linear range.
class Flow
{
public:
    explicit Flow (const Design& d) : design (d), kinks (saturationKinks (d)) {}

    std::vector<double> run (const std::vector<double>& x) const
    {
        const auto at = [] (const std::vector<double>& v, long i) { return i >= 0 ? v[static_cast<size_t> (i)] : 0.0; };
        const long n = static_cast<long> (x.size());

        // r0: 4 samples, the treble lift (6 samples), then 14 + 34 samples.
        std::vector<double> r0 (x.size()), low, stage, shaped (x.size());
        const auto emphasis = preEmphasis (design.treble, 4 + 14 + 34);
        for (long s = 0; s < n; ++s)
            for (const auto& [delay, gain] : emphasis)
                r0[static_cast<size_t> (s)] += gain * at (x, s - delay);

        low = x;
        for (const auto& [taps, dilation] : { std::pair<int, int> { 6, 1 }, { 6, 3 }, { 5, 7 }, { 5, 17 } })
            low = boxFilter (low, taps, dilation);

        for (long s = 0; s < n; ++s)
        {
            const double u = design.drive * (r0[static_cast<size_t> (s)] - design.bassCut * low[static_cast<size_t> (s)]);
            shaped[static_cast<size_t> (s)] = saturate (kinks, u);
        }

        stage = shaped;
        for (const int dilation : { 1, 3, 7, 17, 41, 101, 239 })
            stage = boxFilter (stage, 6, dilation);

        std::vector<double> y (x.size());
        const long firstTap = design.earlyHead ? 1 : 0;
        for (long s = 0; s < n; ++s)
        {
            double v = 0.0;
            for (size_t k = 0; k < design.post.size(); ++k)
            {
                const long delay = headTaps - 1 - (firstTap + static_cast<long> (k));
                v += design.post[k] * (at (shaped, s - delay) - at (stage, s - delay));
            }
            y[static_cast<size_t> (s)] = v;
        }
        return y;
    }

private:
    static std::vector<double> boxFilter (const std::vector<double>& x, int taps, int dilation)
    {
        std::vector<double> y (x.size(), 0.0);
        for (size_t s = 0; s < x.size(); ++s)
            for (int k = 0; k < taps; ++k)
                if (s >= static_cast<size_t> (k * dilation))
                    y[s] += x[s - static_cast<size_t> (k * dilation)] / taps;
        return y;
    }

    Design design;
    std::vector<Kink> kinks;
};

//==============================================================================
// Linear-phase 15-tap fit of a magnitude curve ({hz, dB} points, linear in log frequency),
// least squares on a uniform grid with the band above 10 kHz weighted down.
std::vector<double> postFilter (const json& points, double rate)
{
    const auto targetDb = [&points] (double hz)
    {
        for (size_t i = 1; i < points.size(); ++i)
        {
            const double f0 = points[i - 1].at (0), f1 = points[i].at (0);
            if (hz <= f1)
            {
                const double d0 = points[i - 1].at (1), d1 = points[i].at (1);
                const double t = f0 <= 0.0 ? hz / f1 : std::log (hz / f0) / std::log (f1 / f0);
                return d0 + std::clamp (t, 0.0, 1.0) * (d1 - d0);
            }
        }
        return points.back().at (1).get<double>();
    };

    constexpr int half = 7;
    std::array<std::array<double, half + 1>, half + 1> normal {};
    std::array<double, half + 1> rhs {};
    constexpr int grid = 960;
    for (int g = 0; g <= grid; ++g)
    {
        const double hz = 0.5 * rate * g / grid;
        const double omega = 2.0 * pi * hz / rate;
        const double weight = hz > 10000.0 ? 0.2 : 1.0;
        const double target = std::pow (10.0, targetDb (hz) / 20.0);
        std::array<double, half + 1> basis {};
        for (int k = 0; k <= half; ++k)
            basis[static_cast<size_t> (k)] = k == 0 ? 1.0 : 2.0 * std::cos (k * omega);
        for (int i = 0; i <= half; ++i)
        {
            rhs[static_cast<size_t> (i)] += weight * basis[static_cast<size_t> (i)] * target;
            for (int j = 0; j <= half; ++j)
                normal[static_cast<size_t> (i)][static_cast<size_t> (j)]
                    += weight * basis[static_cast<size_t> (i)] * basis[static_cast<size_t> (j)];
        }
    }
    // Gaussian elimination with partial pivoting.
    for (int c = 0; c <= half; ++c)
    {
        int pivot = c;
        for (int r = c + 1; r <= half; ++r)
            if (std::abs (normal[static_cast<size_t> (r)][static_cast<size_t> (c)])
                > std::abs (normal[static_cast<size_t> (pivot)][static_cast<size_t> (c)]))
                pivot = r;
        std::swap (normal[static_cast<size_t> (c)], normal[static_cast<size_t> (pivot)]);
        std::swap (rhs[static_cast<size_t> (c)], rhs[static_cast<size_t> (pivot)]);
        for (int r = 0; r <= half; ++r)
            if (r != c)
            {
                const double f = normal[static_cast<size_t> (r)][static_cast<size_t> (c)]
                                 / normal[static_cast<size_t> (c)][static_cast<size_t> (c)];
                for (int k = 0; k <= half; ++k)
                    normal[static_cast<size_t> (r)][static_cast<size_t> (k)]
                        -= f * normal[static_cast<size_t> (c)][static_cast<size_t> (k)];
                rhs[static_cast<size_t> (r)] -= f * rhs[static_cast<size_t> (c)];
            }
    }
    std::vector<double> taps (2 * half + 1);
    for (int k = 0; k <= half; ++k)
    {
        const double a = rhs[static_cast<size_t> (k)] / normal[static_cast<size_t> (k)][static_cast<size_t> (k)];
        taps[static_cast<size_t> (half + k)] = taps[static_cast<size_t> (half - k)] = a;
    }
    return taps;
}

//==============================================================================
void normalise (std::vector<double>& x, double rmsDb)
{
    double sum = 0.0;
    for (const double v : x)
        sum += v * v;
    const double scale = std::pow (10.0, rmsDb / 20.0) / std::sqrt (sum / static_cast<double> (x.size()));
    for (auto& v : x)
        v *= scale;
}

// Plucked strings (Karplus-Strong with a fixed noise seed): a few single notes and a chord over
// the range a guitar plays, scaled to the given RMS level.
std::vector<double> pluckedStrings (double rate, double levelDb)
{
    const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
    const double seconds = 3.0;
    std::vector<double> out (static_cast<size_t> (seconds * rate), 0.0);
    uint32_t seed = 12345u;
    const auto noise = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double> (seed >> 8) / 8388608.0 - 1.0;
    };
    const auto pluck = [&] (double hz, double start, double gain)
    {
        const auto period = static_cast<size_t> (std::round (rate / hz));
        std::vector<double> line (period);
        for (auto& v : line)
            v = noise() * gain;
        const auto first = static_cast<size_t> (start * rate);
        for (size_t i = 0; first + i < out.size(); ++i)
        {
            const size_t k = i % period;
            const double v = line[k];
            out[first + i] += v;
            line[k] = 0.996 * 0.5 * (v + line[(k + 1) % period]);
        }
    };
    for (int i = 0; i < 6; ++i)
        pluck (notes[i], 0.25 * i, 1.0);
    for (int i = 0; i < 6; ++i)
        pluck (notes[i], 1.6 + 0.012 * i, 0.8);

    normalise (out, levelDb);
    return out;
}

// Picked single notes of decaying partials (1/n^0.8, higher partials dying faster): the darker,
// bass-heavier side of a guitar's spectrum that noise-excited plucks lack.
std::vector<double> pickedTones (double rate, double levelDb)
{
    const double notes[] = { 98.0, 130.81, 164.81, 220.0, 293.66, 392.0 };
    std::vector<double> out (static_cast<size_t> (3.0 * rate), 0.0);
    const size_t spacing = out.size() / 6;
    for (size_t k = 0; k < 6; ++k)
        for (size_t i = k * spacing; i < out.size(); ++i)
        {
            const double t = static_cast<double> (i - k * spacing) / rate;
            for (int h = 1; h * notes[k] < 8000.0; ++h)
                out[i] += std::sin (2.0 * pi * h * notes[k] * t) / std::pow (h, 0.8) * std::exp (-t * (2.0 + 0.5 * h));
        }
    normalise (out, levelDb);
    return out;
}

// Bright and dark guitar-like material in equal parts, so the calibrated levels hold for
// either kind of playing.
std::vector<double> calibrationSignal (double rate, double levelDb)
{
    auto signal = pluckedStrings (rate, levelDb);
    const auto tones = pickedTones (rate, levelDb);
    signal.insert (signal.end(), tones.begin(), tones.end());
    return signal;
}

double rmsDb (const std::vector<double>& y, size_t skip)
{
    double sum = 0.0;
    for (size_t i = skip; i < y.size(); ++i)
        sum += y[i] * y[i];
    return 10.0 * std::log10 (sum / static_cast<double> (y.size() - skip));
}

//==============================================================================
std::string number (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.9g", static_cast<double> (static_cast<float> (value)));
    return text;
}

std::string modelFile (const Network& net, int rate)
{
    std::vector<double> w (net.rechannel.begin(), net.rechannel.end());
    for (const auto& layer : net.layers)
    {
        w.insert (w.end(), layer.conv.begin(), layer.conv.end());
        w.insert (w.end(), layer.bias.begin(), layer.bias.end());
        w.insert (w.end(), layer.mixin.begin(), layer.mixin.end());
        for (const auto& row : layer.oneByOne)
            w.insert (w.end(), row.begin(), row.end());
        w.insert (w.end(), layer.oneByOneBias.begin(), layer.oneByOneBias.end());
    }
    for (const auto& channel : net.head)
        w.insert (w.end(), channel.begin(), channel.end());
    w.push_back (net.headBias);
    w.push_back (net.headScale);

    const auto list = [] (const auto& values)
    {
        std::string s = "[";
        for (size_t i = 0; i < values.size(); ++i)
            s += (i == 0 ? "" : ", ") + std::to_string (values[i]);
        return s + "]";
    };
    std::string activations = "[";
    for (int l = 0; l < numLayers; ++l)
        activations += std::string (l == 0 ? "" : ", ") + "{\"type\": \"LeakyReLU\", \"negative_slope\": 0.01}";
    activations += "]";
    std::string gating = "[";
    for (int l = 0; l < numLayers; ++l)
        gating += std::string (l == 0 ? "" : ", ") + "\"none\"";
    gating += "]";

    std::ostringstream out;
    out << "{\n\"version\": \"0.5.4\",\n\"architecture\": \"WaveNet\",\n\"config\": {\n"
        << "\"layers\": [{\n"
        << "\"input_size\": 1,\n\"condition_size\": 1,\n\"channels\": " << channels << ",\n\"bottleneck\": " << channels
        << ",\n\"kernel_sizes\": " << list (kernelSizes) << ",\n\"dilations\": " << list (dilations)
        << ",\n\"activation\": " << activations << ",\n\"gating_mode\": " << gating
        << ",\n\"layer1x1\": {\"active\": true, \"groups\": 1},\n\"head1x1\": {\"active\": false, \"out_channels\": "
        << channels << ", \"groups\": 1},\n\"head\": {\"out_channels\": 1, \"kernel_size\": " << headTaps
        << ", \"bias\": true}\n}],\n\"head\": null,\n\"head_scale\": 1.0\n},\n\"weights\": [";
    for (size_t i = 0; i < w.size(); ++i)
        out << (i == 0 ? "" : ", ") << number (w[i]);
    out << "],\n\"sample_rate\": " << rate << "\n}\n";
    return out.str();
}

void writeModel (const std::string& path, Design design, double targetDb, const std::vector<double>& calibration,
                 int rate)
{
    auto net = build (design);
    const double rawDb = rmsDb (Flow (design).run (calibration), static_cast<size_t> (rate / 10));
    net.headScale = std::pow (10.0, (targetDb - rawDb) / 20.0);

    std::ofstream out (path, std::ios::binary);
    out << modelFile (net, rate);
    if (! out)
        throw std::runtime_error ("cannot write " + path);
}

Design voicing (const json& recipe, const std::string& name)
{
    const auto& v = recipe.at ("voicings").at (name);
    Design d;
    d.asymmetry = v.at ("asymmetry");
    d.negativeNodeScale = v.at ("negativeNodeScale");
    d.treble = v.at ("treble");
    d.bassCut = v.at ("bassCut");
    d.nodes = recipe.at ("shaperNodes").get<std::vector<double>>();
    d.post = postFilter (v.at ("post"), recipe.at ("sampleRate"));
    return d;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: kav_make_amp_models <recipe.json> <output folder>\n";
        return 2;
    }
    try
    {
        std::ifstream in (argv[1]);
        const auto recipe = json::parse (in);
        const std::string folder = argv[2];
        const int rate = recipe.at ("sampleRate");
        const double inputDb = recipe.at ("inputLevelDb");
        const double matchedDb = recipe.at ("matchedLevelDb");
        const double offsetDb = recipe.at ("referenceMatchOffsetDb");
        const auto calibration = calibrationSignal (rate, inputDb);

        for (const auto& set : recipe.at ("sets"))
        {
            const int variant = set.at ("variant");
            const auto drive = set.at ("driveDb").get<std::vector<double>>();
            auto base = voicing (recipe, set.at ("voicing"));
            base.bassCut += set.at ("extraBassCut").get<double>();
            for (int p = 1; p <= 9; ++p)
            {
                auto d = base;
                d.drive = std::pow (10.0, (drive[0] + (drive[1] - drive[0]) * (p - 1) / 8.0) / 20.0);
                d.earlyHead = recipe.at ("alignDelay").at (static_cast<size_t> (variant)).at (static_cast<size_t> (p - 1)) == 1;
                const double referenceDb = recipe.at ("referenceMatchDb").at (static_cast<size_t> (variant)).at (static_cast<size_t> (p - 1));
                const std::string name = set.at ("prefix").get<std::string>() + "0" + std::to_string (p) + ".nmod";
                writeModel (folder + "/" + name, d, matchedDb - (referenceDb + offsetDb), calibration, rate);
            }
        }
        for (const auto& pedal : recipe.at ("pedals"))
        {
            auto d = voicing (recipe, "pedal");
            d.drive = std::pow (10.0, pedal.at ("driveDb").get<double>() / 20.0);
            writeModel (folder + "/" + pedal.at ("file").get<std::string>(), d, inputDb, calibration, rate);
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "kav_make_amp_models: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
