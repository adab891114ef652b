#pragma once

// The cell loops, instantiated once per instruction set by kernels_*.cpp with that set's vector
// type V (local to its translation unit, as for the layer loops).

#include "neural/fast_tanh_form.h"
#include "neural/lstm_kernels.h"

#include <cmath>

namespace neural::lstm
{

// Gate rows r0 … r0 + B × V::width: one accumulator per vector of rows, one broadcast per column.
template <class V, int B>
inline void lstm_gate_rows (const LstmCellView& cell, const float* x, const float* h, float* gates, const int r0)
{
    using R = typename V::reg;
    constexpr int W = V::width;
    const int rows = 4 * cell.hidden;
    R acc[B];
#pragma GCC unroll 8
    for (int b = 0; b < B; ++b)
        acc[b] = V::set1 (0.0f);
    const float* w = cell.weights + r0;
    for (int j = 0; j < cell.inputs; ++j, w += rows)
    {
        const R v = V::broadcast (x + j);
#pragma GCC unroll 8
        for (int b = 0; b < B; ++b)
            acc[b] = V::fmadd (V::load (w + b * W), v, acc[b]);
    }
    for (int j = 0; j < cell.recurrent; ++j, w += rows)
    {
        const R v = V::broadcast (h + j);
#pragma GCC unroll 8
        for (int b = 0; b < B; ++b)
            acc[b] = V::fmadd (V::load (w + b * W), v, acc[b]);
    }
#pragma GCC unroll 8
    for (int b = 0; b < B; ++b)
        V::store (gates + r0 + b * W, V::add (acc[b], V::load (cell.bias + r0 + b * W)));
}

// One group's states from its gates (4 × kUnitGroup values).
template <class V> inline void lstm_fast_update (const float* gates, float* cell, float* hidden)
{
    using R = typename V::reg;
    using activations::fast_sigmoid_form;
    using activations::fast_tanh_form;
    for (int k = 0; k < kUnitGroup; k += V::width)
    {
        const R in = fast_sigmoid_form<V> (V::load (gates + k));
        const R forget = fast_sigmoid_form<V> (V::load (gates + kUnitGroup + k));
        const R candidate = fast_tanh_form<V> (V::load (gates + 2 * kUnitGroup + k));
        const R out = fast_sigmoid_form<V> (V::load (gates + 3 * kUnitGroup + k));
        const R c = V::add (V::mul (forget, V::load (cell + k)), V::mul (in, candidate));
        V::store (cell + k, c);
        V::store (hidden + k, V::mul (fast_tanh_form<V> (c), out));
    }
}

// The library's own tanh and exp, one value at a time. A template like the rest, so that the copy
// built for one instruction set stays in its translation unit.
template <class V> inline void lstm_exact_update (const float* gates, float* cell, float* hidden)
{
    const auto sigmoid = [] (const float x) { return 1.0f / (1.0f + std::exp (-x)); };
    constexpr int g = kUnitGroup;
    for (int k = 0; k < g; ++k)
    {
        cell[k] = sigmoid (gates[g + k]) * cell[k] + sigmoid (gates[k]) * std::tanh (gates[2 * g + k]);
        hidden[k] = std::tanh (cell[k]) * sigmoid (gates[3 * g + k]);
    }
}

// Gates of G groups, then their states: the next groups' multiply-adds overlap these groups'
// divisions.
template <class V, int G>
inline void lstm_groups (const LstmCellView& cell, const float* x, const float* h, float* gates, float* c, float* next,
                         const int u0, const bool fast_gates)
{
    constexpr int rows = 4 * kUnitGroup;
    lstm_gate_rows<V, G * rows / V::width> (cell, x, h, gates, u0 * rows);
    for (int u = u0; u < u0 + G; ++u)
    {
        const int unit = u * kUnitGroup;
        if (fast_gates)
            lstm_fast_update<V> (gates + u * rows, c + unit, next + unit);
        else
            lstm_exact_update<V> (gates + u * rows, c + unit, next + unit);
    }
}

// Groups run eight vectors of gate rows at a time: two groups for 8-lane vectors, one for 4.
template <class V>
void lstm_steps (const LstmCellView& cell, const float* input, const int input_stride, float* hidden, float* cell_state,
                 float* gates, const int n, const bool fast_gates)
{
    constexpr int G = 8 * V::width / (4 * kUnitGroup);
    const int groups = cell.hidden / kUnitGroup;
    for (int k = 0; k < n; ++k)
    {
        const float* x = input + k * input_stride;
        const float* h = hidden + k * cell.hidden;
        float* next = hidden + (k + 1) * cell.hidden;
        int u = 0;
        for (; u + G <= groups; u += G)
            lstm_groups<V, G> (cell, x, h, gates, cell_state, next, u, fast_gates);
        if constexpr (G > 1)
            for (; u < groups; ++u)
                lstm_groups<V, 1> (cell, x, h, gates, cell_state, next, u, fast_gates);
    }
}

template <class V> constexpr LstmKernels make_lstm_kernels()
{
    return { &lstm_steps<V> };
}

} // namespace neural::lstm
