// Writes the amp and pedal model files of the asset archive from resources/amp-models.json.
//
// Every file is a WaveNet of the fast fixed shape (one layer array of 23 dilated layers, 3
// channels, LeakyReLU with slope 0.01, a 16-tap head), and its weights are designed, not
// trained. The network is used as a small signal-flow machine: the residual channels r0, r1, r2
// are registers, and each layer's three units either rewrite registers with a short dilated FIR
// of the registers (a linear unit, held inside one linear region of the LeakyReLU by its bias)
// or add a ReLU kink of a register to them. Activation channel 0 is the one the head listens
// to, so unit 0 only serves as a linear unit in the leaky region, on signals known to stay
// small: it passes the head a hundredth of its signal scaled down 256 times. Units 1 and 2 see
// the input's own level; a linear unit there that runs out of its region turns quiet instead,
// and nothing after stage 1 reads what they leave: far beyond any real signal the models only
// clip.
//
// The voicing is a preamp of gentle stages with filtering between them, so that no stage has to
// clip hard and the saturation stays smooth enough to alias little at 48 kHz. A higher gain
// position drives every stage harder and rolls more treble off before it.
//
//   layers 0-3   (dilation 1, 3, 7, 17)  input: r0 = the input through a treble roll-off and a
//                                         treble lift, about 57 samples late; r1 = a box
//                                         cascade of the input with the same delay.
//   layers 4-6                            stage 1 into r2: a curve of ReLU kinks of
//                                         gain * (r0 - bassCut * r1), the input with its lows
//                                         cut. It ends flat, so nothing after it grows with the
//                                         input's level.
//   layers 7-8   (dilation 1, 3)          treble roll-off and gain into stage 2: r0 = r2 = an
//                                         18-tap one-pole low pass of r2.
//   layers 8-10                           stage 2, kinks in place on r0, each also added to r2,
//                                         which layers 9 and 10 box-filter further;
//   layer 11     (dilation 41)            the coupling high-pass and gain into stage 3:
//                                         r0 = gain * (r0 - coupling * box (r2)).
//   layers 11-13                          stage 3 in place on r0;
//   layers 14-15                          a 15-tap two-pole treble roll-off and gain, stage 4.
//   layers 16-21                          a treble roll-off and gain, then the symmetric output
//                                         stage in place on r0; r2 starts as the same signal,
//                                         takes every kink too and is box-filtered in layers
//                                         17-21;
//   layer 22     (dilation 239)           the output unit, r0 minus the last box stage of r2: a
//                                         DC blocker without delay.
//   head                                  the post filter: a linear-phase 15-tap least-squares
//                                         fit of the voicing's curve, then the head scale that
//                                         sets the output level.
//
// A stage's curve has slope 1 at the origin and, on each side, the recipe's nodes: levels of
// the stage's input beyond which the slope is the node's. Every kink's leak (a LeakyReLU is
// 0.99 ReLU (z) + 0.01 z) is taken back out, so the network computes the curves all but exactly.
//
// The recipe gives each voicing's stages at no drive and at full drive; each set places its nine
// gain positions between them ("drive", chosen so that distortion rises evenly with the gain)
// and may add gain for the boost, a treble lift of its own, more bass cut and deeper treble
// roll-offs (see voicing below).
//
// Output levels are set on plucked strings at the recipe's input level: every model plays them
// at the recipe's model level. The loudness match across variants, gain steps and cabinets is
// measured afterwards on these files (kav_make_amp_level_tables). Positions that the processor
// delays by one sample to align neighbours get their head one sample early.
//
// Usage: kav_make_amp_models <recipe.json> <output folder>
#include "CalibrationSignal.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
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
constexpr std::array<int, numLayers> kernelSizes {
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 15, 15, 6, 6, 6, 6, 6, 6, 6
};
constexpr std::array<int, numLayers> dilations { 1,   3,   7, 17, 41, 101, 239, 1,  3,  7,   17, 41,
                                                 101, 239, 1, 13, 1,  3,   7,   17, 41, 101, 239 };

constexpr double leak = 0.01;        // LeakyReLU slope
constexpr double inputRange = 64.0;  // linear units on the input stay linear up to about +30 dBFS
constexpr double stageRange = 128.0; // after stage 1 the signals stay well inside this
constexpr double leakRange = 16.0;   // and the kinks' leaks inside this
constexpr double leakyScale = 256.0; // unit 0 works at 1/256 of its signal in the leaky region
constexpr int outputUnit = 0;
constexpr double calibrationSeconds = 1.5; // of guitar-like material

enum Register
{
    r0 = 0,
    r1 = 1,
    r2 = 2
};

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
        if (delay < 0 || delay % dilation != 0 || delay / dilation >= kernel)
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
};

//==============================================================================
// A linear combination of registers, each `delay` samples back.
struct Term
{
    int reg;
    int delay;
    double gain;
};
using Expr = std::vector<Term>;

Expr operator* (double g, Expr e)
{
    for (auto& t : e)
        t.gain *= g;
    return e;
}

Expr operator+ (Expr a, const Expr& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

Expr operator- (const Expr& a, const Expr& b)
{
    return a + (-1.0) * b;
}

Expr reg (int r)
{
    return { { r, 0, 1.0 } };
}

// The FIR `taps` (tap k, `spacing` samples apart) of register r.
Expr fir (int r, const std::vector<double>& taps, int spacing, int delay = 0)
{
    Expr e;
    for (size_t k = 0; k < taps.size(); ++k)
        e.push_back ({ r, delay + static_cast<int> (k) * spacing, taps[k] });
    return e;
}

std::vector<double> box (int taps)
{
    return std::vector<double> (static_cast<size_t> (taps), 1.0 / taps);
}

// One ReLU kink of a curve.
struct Kink
{
    double sign;      // +1: the kink bends values above the threshold, -1: values below minus it
    double threshold; // >= 0
    double weight;    // of ReLU (sign * value - threshold), added to the value
};

// Writes the network unit by unit. Every kink's leak is taken back out by the linear unit that
// writes the same registers in that layer, or by a free unit 0; where neither exists only its
// constant is taken out and the register keeps a slope a fraction of a percent lower.
class Builder
{
public:
    Network net;

    // Unit `unit` of layer l sets register `targets[0]` and the others (which must hold the same
    // value) to `value`; |value - old value| stays below `range`.
    void assign (int l, int unit, std::vector<int> targets, const Expr& value, double range)
    {
        claim (l, unit);
        assignments[l].push_back ({ unit, targets });
        auto& layer = net.layers[static_cast<size_t> (l)];
        const double scale = unit == outputUnit ? 1.0 / leakyScale : 1.0;
        addTaps (layer, unit, value, scale);
        layer.tap (unit, targets[0], 0, -scale);
        layer.bias[static_cast<size_t> (unit)] = unit == outputUnit ? -range * scale : range;
        const double weight = unit == outputUnit ? 1.0 / (leak * scale) : 1.0;
        for (const int t : targets)
        {
            layer.oneByOne[static_cast<size_t> (t)][static_cast<size_t> (unit)] = weight;
            layer.oneByOneBias[static_cast<size_t> (t)] += unit == outputUnit ? range : -range;
        }
    }

    // Unit `unit` of layer l adds weight * ReLU (value - threshold) to every target register.
    void kink (int l, int unit, std::vector<int> targets, const Expr& value, double threshold, double weight)
    {
        if (unit == outputUnit)
            throw std::logic_error ("unit 0 reaches the head");
        claim (l, unit);
        auto& layer = net.layers[static_cast<size_t> (l)];
        addTaps (layer, unit, value, 1.0);
        layer.bias[static_cast<size_t> (unit)] = -threshold;
        for (const int t : targets)
            layer.oneByOne[static_cast<size_t> (t)][static_cast<size_t> (unit)] = weight / (1.0 - leak);
        auto& pending = leaks[l][targets];
        pending.value = pending.value + (weight * leak / (1.0 - leak)) * value;
        pending.constant -= weight * leak / (1.0 - leak) * threshold;
    }

    // Units 1 and 2 of layer l set the target to `value` at any level, as the ReLU pair of
    // (value - old value), whose difference is 1.01 times it.
    void assignAnyLevel (int l, int target, const Expr& value)
    {
        auto& layer = net.layers[static_cast<size_t> (l)];
        for (const int unit : { 1, 2 })
        {
            claim (l, unit);
            const double sign = unit == 1 ? 1.0 : -1.0;
            addTaps (layer, unit, value, sign);
            layer.tap (unit, target, 0, -sign);
            layer.oneByOne[static_cast<size_t> (target)][static_cast<size_t> (unit)] = sign / (1.0 + leak);
        }
    }

    // A curve of ReLU kinks that all read `value`, added to the target by units 1 and 2 of
    // consecutive layers from `first`: the first pair (at the origin) carries the slope there and
    // takes in the leaks of all the others, so no linear unit is needed and any level is safe.
    void parallelCurve (int first, int target, const Expr& value, const std::vector<std::array<Kink, 2>>& pairs)
    {
        double slope = 0.0, constant = 0.0; // of the other kinks' leaks
        for (size_t i = 1; i < pairs.size(); ++i)
            for (int u = 0; u < 2; ++u)
            {
                const auto& k = pairs[i][static_cast<size_t> (u)];
                const int l = first + static_cast<int> (i);
                claim (l, 1 + u);
                auto& layer = net.layers[static_cast<size_t> (l)];
                addTaps (layer, 1 + u, value, k.sign);
                layer.bias[static_cast<size_t> (1 + u)] = -k.threshold;
                layer.oneByOne[static_cast<size_t> (target)][static_cast<size_t> (1 + u)] = k.weight / (1.0 - leak);
                slope += k.weight * leak / (1.0 - leak) * k.sign;
                constant -= k.weight * leak / (1.0 - leak) * k.threshold;
            }
        // LeakyReLU (z) - LeakyReLU (-z) = 1.01 z.
        const double origin = (pairs[0][0].weight - slope) / (1.0 + leak);
        auto& layer = net.layers[static_cast<size_t> (first)];
        for (int u = 0; u < 2; ++u)
        {
            claim (first, 1 + u);
            addTaps (layer, 1 + u, value, u == 0 ? 1.0 : -1.0);
            layer.oneByOne[static_cast<size_t> (target)][static_cast<size_t> (1 + u)] = u == 0 ? origin : -origin;
        }
        layer.oneByOneBias[static_cast<size_t> (target)] -= constant;
    }

    // The output unit: `value` plus a constant the head bias takes out again.
    void output (const Expr& value, double range)
    {
        constexpr int l = numLayers - 1;
        claim (l, outputUnit);
        auto& layer = net.layers[static_cast<size_t> (l)];
        addTaps (layer, outputUnit, value, 1.0);
        layer.bias[static_cast<size_t> (outputUnit)] = range;
    }

    Network finish()
    {
        for (auto& [l, byTargets] : leaks)
            for (auto& [targets, pending] : byTargets)
            {
                auto& layer = net.layers[static_cast<size_t> (l)];
                const auto a = std::find_if (assignments[l].begin(), assignments[l].end(),
                                             [&] (const Assignment& x) { return x.targets == targets; });
                if (a != assignments[l].end())
                {
                    const double scale = a->unit == outputUnit ? 1.0 / leakyScale : 1.0;
                    addTaps (layer, a->unit, (-1.0) * pending.value, scale);
                    layer.bias[static_cast<size_t> (a->unit)] -= pending.constant * scale;
                }
                else if (! used[l][outputUnit])
                {
                    assign (l, outputUnit, targets, reg (targets[0]) - pending.value, leakRange);
                    layer.bias[outputUnit] -= pending.constant / leakyScale;
                }
                else
                {
                    for (const int t : targets)
                        layer.oneByOneBias[static_cast<size_t> (t)] -= pending.constant;
                }
            }
        leaks.clear();
        return net;
    }

private:
    struct Assignment
    {
        int unit;
        std::vector<int> targets;
    };
    struct Leak
    {
        Expr value;
        double constant = 0.0;
    };

    void claim (int l, int unit)
    {
        if (used[l][static_cast<size_t> (unit)])
            throw std::logic_error ("unit used twice");
        used[l][static_cast<size_t> (unit)] = true;
    }

    static void addTaps (Layer& layer, int unit, const Expr& value, double scale)
    {
        for (const auto& t : value)
            layer.tap (unit, t.reg, t.delay, t.gain * scale);
    }

    std::map<int, std::array<bool, channels>> used;
    std::map<int, std::vector<Assignment>> assignments;
    std::map<int, std::map<std::vector<int>, Leak>> leaks;
};

//==============================================================================
// The network, computed layer by layer over a whole signal in double precision: what the
// engine computes, up to its float rounding.
std::vector<double> simulate (const Network& net, const std::vector<double>& x)
{
    const size_t n = x.size();
    using Signal = std::vector<double>;
    std::array<Signal, channels> stream, headSum, z;
    for (size_t c = 0; c < channels; ++c)
    {
        stream[c].resize (n);
        for (size_t s = 0; s < n; ++s)
            stream[c][s] = net.rechannel[c] * x[s];
        headSum[c].assign (n, 0.0);
    }

    for (const auto& layer : net.layers)
    {
        for (size_t o = 0; o < channels; ++o)
        {
            z[o].assign (n, layer.bias[o]);
            if (layer.mixin[o] != 0.0)
                for (size_t s = 0; s < n; ++s)
                    z[o][s] += layer.mixin[o] * x[s];
            for (size_t i = 0; i < channels; ++i)
                for (int t = 0; t < layer.kernel; ++t)
                {
                    const double w =
                        layer.conv[(o * channels + i) * static_cast<size_t> (layer.kernel) + static_cast<size_t> (t)];
                    const auto delay = static_cast<size_t> ((layer.kernel - 1 - t) * layer.dilation);
                    if (w != 0.0)
                        for (size_t s = delay; s < n; ++s)
                            z[o][s] += w * stream[i][s - delay];
                }
            for (size_t s = 0; s < n; ++s)
            {
                z[o][s] = z[o][s] >= 0.0 ? z[o][s] : leak * z[o][s];
                headSum[o][s] += z[o][s];
            }
        }
        for (size_t r = 0; r < channels; ++r)
        {
            const double b = layer.oneByOneBias[r];
            for (size_t s = 0; s < n; ++s)
                stream[r][s] += b;
            for (size_t o = 0; o < channels; ++o)
                if (const double w = layer.oneByOne[r][o]; w != 0.0)
                    for (size_t s = 0; s < n; ++s)
                        stream[r][s] += w * z[o][s];
        }
    }

    std::vector<double> y (n, net.headBias);
    for (size_t c = 0; c < channels; ++c)
        for (int t = 0; t < headTaps; ++t)
            if (const double w = net.head[c][static_cast<size_t> (t)]; w != 0.0)
                for (size_t s = static_cast<size_t> (headTaps - 1 - t); s < n; ++s)
                    y[s] += w * headSum[c][s - static_cast<size_t> (headTaps - 1 - t)];
    for (auto& v : y)
        v *= net.headScale;
    return y;
}

//==============================================================================
// A stage's curve: slope 1 from the origin, then on each side the recipe's nodes, each a level
// of the stage's input and the slope of the curve beyond it. Both sides have as many nodes.
struct Node
{
    double level, slope;
};

struct Curve
{
    std::vector<Node> positive, negative;
};

// The curve as kinks applied one after another to a register that starts as the input: each
// one sees the values the earlier ones left, so its threshold is the curve's value at its node.
std::vector<std::array<Kink, 2>> sequentialKinks (const Curve& curve)
{
    std::vector<std::array<Kink, 2>> pairs;
    std::array<double, 2> slope { 1.0, 1.0 }, level { 0.0, 0.0 }, value { 0.0, 0.0 };
    for (size_t i = 0; i < curve.positive.size(); ++i)
    {
        std::array<Kink, 2> pair;
        for (size_t s = 0; s < 2; ++s)
        {
            const auto& node = (s == 0 ? curve.positive : curve.negative).at (i);
            value[s] += slope[s] * (node.level - level[s]);
            const double bend = 1.0 - node.slope / slope[s];
            pair[s] = s == 0 ? Kink { 1.0, value[s], -bend } : Kink { -1.0, value[s], bend };
            level[s] = node.level;
            slope[s] = node.slope;
        }
        pairs.push_back (pair);
    }
    return pairs;
}

// The curve as kinks that all read the input; the first pair, at the origin, carries slope 1.
std::vector<std::array<Kink, 2>> parallelKinks (const Curve& curve)
{
    std::vector<std::array<Kink, 2>> pairs { { Kink { 1.0, 0.0, 1.0 }, Kink { -1.0, 0.0, -1.0 } } };
    std::array<double, 2> slope { 1.0, 1.0 };
    for (size_t i = 0; i < curve.positive.size(); ++i)
    {
        const auto& up = curve.positive.at (i);
        const auto& down = curve.negative.at (i);
        pairs.push_back (
            { Kink { 1.0, up.level, up.slope - slope[0] }, Kink { -1.0, down.level, slope[1] - down.slope } });
        slope = { up.slope, down.slope };
    }
    return pairs;
}

//==============================================================================
// FIR helpers. A treble roll-off is the impulse response of a one-pole low pass at `hz`, cut to
// the given taps and scaled to unity gain at DC: little delay, and cascades of them roll off
// like the preamp's stray capacitances do.
double poleFor (double hz, double rate)
{
    return std::exp (-2.0 * pi * hz / rate);
}

std::vector<double> decay (double a, int taps)
{
    std::vector<double> h (static_cast<size_t> (taps));
    double sum = 0.0;
    for (int k = 0; k < taps; ++k)
        sum += h[static_cast<size_t> (k)] = std::pow (a, k);
    for (auto& v : h)
        v /= sum;
    return h;
}

// Two such poles in a row: a steeper roll-off for the stage after the coupling high-pass.
std::vector<double> doubleDecay (double a, int taps)
{
    std::vector<double> h (static_cast<size_t> (taps));
    double sum = 0.0;
    for (int k = 0; k < taps; ++k)
        sum += h[static_cast<size_t> (k)] = (k + 1) * std::pow (a, k);
    for (auto& v : h)
        v /= sum;
    return h;
}

// Treble lift, linear phase: 1 at DC, 1 + treble at 8 kHz, taps 3 samples apart, delay 6.
std::vector<double> preEmphasis (double treble)
{
    const double c0 = 1.0 + 0.625 * treble, c1 = -0.25 * treble, c2 = -0.0625 * treble;
    return { c2, c1, c0, c1, c2 };
}

//==============================================================================
// The parameters one model is designed from.
struct Stage
{
    double gain = 1.0;
    double rollOffHz = 0.0; // corner of the treble roll-off before the stage, where it has one
    Curve curve;
};

struct Design
{
    double treble = 0.5;         // lift of the pre-emphasis at 8 kHz is 1 + treble
    double bassCut = 0.5;        // fraction of the lows taken out before stage 1
    double coupling = 0.9;       // fraction of the lows the coupling high-pass takes out before stage 3
    std::array<Stage, 5> stages; // 1 to 4 and the output stage
    std::vector<double> post;    // 15 symmetric taps
    bool earlyHead = false;
    double rate = 48000.0;
};

void stageKinks (Builder& b, int layer, const std::vector<int>& targets, const Expr& value,
                 const std::array<Kink, 2>& pair)
{
    for (int u = 0; u < 2; ++u)
    {
        const auto& k = pair[static_cast<size_t> (u)];
        b.kink (layer, 1 + u, targets, k.sign * value, k.threshold, k.weight);
    }
}

Network build (const Design& d)
{
    Builder b;
    const auto& s = d.stages;

    // Layers 0-3: r0 = the shaped input, r1 = a box cascade of the input, both about 57 late.
    b.assign (0, 1, { r0 }, fir (r0, decay (poleFor (s[0].rollOffHz, d.rate), 6), 1), inputRange);
    b.assign (0, 2, { r1 }, fir (r0, box (6), 1), inputRange);
    b.assign (1, 1, { r0 }, fir (r0, preEmphasis (d.treble), 3), inputRange);
    b.assign (1, 2, { r1 }, fir (r1, box (6), 3), inputRange);
    b.assign (2, 1, { r0 }, fir (r0, { 1.0 }, 1, 14), inputRange);
    b.assign (2, 2, { r1 }, fir (r1, box (5), 7), inputRange);
    b.assign (3, 1, { r0 }, fir (r0, { 1.0 }, 1, 34), inputRange);
    b.assign (3, 2, { r1 }, fir (r1, box (5), 17), inputRange);

    // Layers 4-6: stage 1 into r2.
    const Expr input = s[0].gain * (reg (r0) - d.bassCut * reg (r1));
    const auto first = parallelKinks (s[0].curve);
    if (first.size() != 3 || s[0].curve.positive.back().slope != 0.0 || s[0].curve.negative.back().slope != 0.0)
        throw std::logic_error ("stage 1 has three pairs of units and ends flat");
    b.parallelCurve (4, r2, input, first);

    // Layers 7-10: stage 2 in place on r0, which held the input's level and is replaced at any
    // level; r2 follows it and is box-filtered from layer 9 on. r1 is not read again.
    const double a2 = poleFor (s[1].rollOffHz, d.rate);
    const auto lowA = decay (a2, 3), lowB = decay (a2 * a2 * a2, 6);
    const Expr toStage2 = s[1].gain * fir (r2, lowA, 1);
    b.assignAnyLevel (7, r0, toStage2);
    b.assign (7, 0, { r2 }, toStage2, stageRange);
    const auto second = sequentialKinks (s[1].curve);
    if (second.size() != 3)
        throw std::logic_error ("stage 2 has three pairs of units");
    const Expr filtered = fir (r0, lowB, 3);
    b.assign (8, 0, { r0, r2 }, filtered, stageRange);
    stageKinks (b, 8, { r0, r2 }, filtered, second[0]);
    b.assign (9, 0, { r2 }, fir (r2, box (6), 7), stageRange);
    stageKinks (b, 9, { r0, r2 }, reg (r0), second[1]);
    b.assign (10, 0, { r2 }, fir (r2, box (6), 17), stageRange);
    stageKinks (b, 10, { r0, r2 }, reg (r0), second[2]);

    // Layers 11-13: the coupling high-pass, gain and stage 3 in place on r0.
    const Expr coupled = s[2].gain * (reg (r0) - d.coupling * fir (r2, box (6), 41));
    b.assign (11, 0, { r0 }, coupled, stageRange);
    const auto third = sequentialKinks (s[2].curve);
    if (third.size() != 3)
        throw std::logic_error ("stage 3 has three pairs of units");
    stageKinks (b, 11, { r0 }, coupled, third[0]);
    stageKinks (b, 12, { r0 }, reg (r0), third[1]);
    stageKinks (b, 13, { r0 }, reg (r0), third[2]);

    // Layers 14-15: roll-off, gain and stage 4.
    const Expr toStage4 = s[3].gain * fir (r0, doubleDecay (poleFor (s[3].rollOffHz, d.rate), 15), 1);
    b.assign (14, 0, { r0 }, toStage4, stageRange);
    const auto fourth = sequentialKinks (s[3].curve);
    if (fourth.size() != 2)
        throw std::logic_error ("stage 4 has two pairs of units");
    stageKinks (b, 14, { r0 }, toStage4, fourth[0]);
    stageKinks (b, 15, { r0 }, reg (r0), fourth[1]);

    // Layers 16-21: roll-off, gain and the output stage in place on r0, r2 following it through
    // the box cascade of the DC blocker.
    const Expr toOutput = s[4].gain * fir (r0, decay (poleFor (s[4].rollOffHz, d.rate), 6), 1);
    b.assign (16, 0, { r2 }, toOutput, stageRange);
    b.assign (16, 1, { r0 }, toOutput, stageRange);
    const auto last = sequentialKinks (s[4].curve);
    if (last.size() != 5)
        throw std::logic_error ("the output stage has five pairs of units");
    for (int i = 0; i < 5; ++i)
    {
        const int l = 17 + i;
        b.assign (l, 0, { r2 }, fir (r2, box (6), dilations[static_cast<size_t> (l)]), stageRange);
        stageKinks (b, l, { r0, r2 }, reg (r0), last[static_cast<size_t> (i)]);
    }

    // Layer 22: the output unit, r0 minus the last box stage of r2.
    b.output (reg (r0) - fir (r2, box (6), 239), stageRange);

    auto net = b.finish();

    // Head: the post filter on channel 0.
    const int firstTap = d.earlyHead ? 1 : 0;
    for (size_t k = 0; k < d.post.size(); ++k)
        net.head[0][static_cast<size_t> (firstTap) + k] = d.post[k];

    // The head bias takes out what the head hears of silence.
    const auto silence = simulate (net, std::vector<double> (8192, 0.0));
    net.headBias = -silence.back();
    return net;
}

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
                normal[static_cast<size_t> (i)][static_cast<size_t> (j)] +=
                    weight * basis[static_cast<size_t> (i)] * basis[static_cast<size_t> (j)];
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
                    normal[static_cast<size_t> (r)][static_cast<size_t> (k)] -=
                        f * normal[static_cast<size_t> (c)][static_cast<size_t> (k)];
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

void writeModel (const std::string& path, const Design& design, double targetDb, const std::vector<double>& calibration,
                 int rate)
{
    auto net = build (design);
    const double rawDb = rmsDb (simulate (net, calibration), static_cast<size_t> (rate / 10));
    net.headScale = std::pow (10.0, (targetDb - rawDb) / 20.0);

    std::ofstream out (path, std::ios::binary);
    out << modelFile (net, rate);
    if (! out)
        throw std::runtime_error ("cannot write " + path);
}

// A value of the recipe given for no drive and full drive, at drive t = 0 .. 1 between them:
// straight in dB and amounts, in equal ratios for frequencies.
double along (const json& range, double t)
{
    return range.at (0).get<double>() + t * (range.at (1).get<double>() - range.at (0).get<double>());
}

double alongRatio (const json& range, double t)
{
    return range.at (0).get<double>() * std::pow (range.at (1).get<double>() / range.at (0).get<double>(), t);
}

std::vector<Node> nodes (const json& list)
{
    std::vector<Node> result;
    for (const auto& n : list)
        result.push_back ({ n.at (0).get<double>(), n.at (1).get<double>() });
    return result;
}

// The design of a set at drive t (0 .. 1): its voicing's stages between no drive and full drive,
// with the set's boost gain shared among the stages as the voicing says, the set's own treble
// lift where it has one, its extra bass cut, and its treble roll-offs' corners scaled further as
// the drive rises, by the set's factor at full drive.
Design voicing (const json& recipe, const json& set, double t)
{
    const auto& v = recipe.at ("voicings").at (set.at ("voicing").get<std::string>());
    const double extraDb = set.value ("boostDb", 0.0), rollOff = set.value ("rollOff", 1.0);
    Design d;
    d.rate = recipe.at ("sampleRate");
    d.treble = along (set.contains ("treble") ? set.at ("treble") : v.at ("treble"), t);
    d.bassCut = v.at ("bassCut").get<double>() + set.value ("extraBassCut", 0.0);
    d.coupling = v.at ("coupling");
    d.post = postFilter (v.at ("post"), d.rate);
    const auto& stages = v.at ("stages");
    if (stages.size() != d.stages.size())
        throw std::runtime_error ("a voicing has five stages");
    for (size_t i = 0; i < stages.size(); ++i)
    {
        const auto& s = stages[i];
        auto& stage = d.stages[i];
        stage.gain = std::pow (10.0, (along (s.at ("gainDb"), t) + extraDb * s.value ("boost", 0.0)) / 20.0);
        stage.rollOffHz = s.contains ("rollOffHz") ? std::pow (rollOff, t) * alongRatio (s.at ("rollOffHz"), t) : 0.0;
        stage.curve.positive = nodes (s.at ("positive"));
        stage.curve.negative = nodes (s.at ("negative"));
        if (stage.curve.positive.size() != stage.curve.negative.size())
            throw std::runtime_error ("both sides of a curve have as many nodes");
    }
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
        const double modelDb = recipe.at ("modelLevelDb");
        const auto calibration = levelCalibration::pluckedPlaying (rate, inputDb, calibrationSeconds);

        for (const auto& set : recipe.at ("sets"))
        {
            const int variant = set.at ("variant");
            for (int p = 1; p <= 9; ++p)
            {
                auto d = voicing (recipe, set, set.at ("drive").at (static_cast<size_t> (p - 1)));
                d.earlyHead =
                    recipe.at ("alignDelay").at (static_cast<size_t> (variant)).at (static_cast<size_t> (p - 1)) == 1;
                const std::string name = set.at ("prefix").get<std::string>() + "0" + std::to_string (p) + ".nmod";
                writeModel (folder + "/" + name, d, modelDb, calibration, rate);
            }
        }
        for (const auto& pedal : recipe.at ("pedals"))
        {
            const auto d = voicing (recipe, json { { "voicing", "pedal" } }, pedal.at ("drive"));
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
