#pragma once

namespace neural::lstm
{

// Units are handled in groups of this many, the hidden size padded to whole groups; the padded
// units have no weights and stay at zero.
inline constexpr int kUnitGroup = 8;

// One cell as the loops read it. Group u's gate rows follow each other from row 4 × kUnitGroup ×
// u: input, forget, candidate and output gate, kUnitGroup rows each. Every weight column holds
// 4 × hidden rows, the input columns first.
struct LstmCellView
{
    const float* weights;
    const float* bias; // 4 × hidden
    int inputs;        // input columns
    int recurrent;     // hidden columns: the real hidden size
    int hidden;        // padded hidden size
};

// Runs n steps of a cell. Step k reads `inputs` values at input + k × input_stride and the hidden
// state at hidden + k × cell.hidden, and writes the next one after it; cell_state carries over,
// gates is scratch of 4 × hidden floats. fast_gates picks the fast tanh and its sigmoid.
using LstmStepsKernel = void (*) (const LstmCellView& cell, const float* input, int input_stride, float* hidden,
                                  float* cell_state, float* gates, int n, bool fast_gates);

struct LstmKernels
{
    LstmStepsKernel steps;
};

} // namespace neural::lstm
