#pragma once

#include "neural/a2_fast_kernels.h"
#include "neural/linear_kernels.h"
#include "neural/lstm_kernels.h"

namespace neural
{

// The instruction sets the inner loops are built for. The library itself stays baseline x86-64;
// each set's loops live in their own translation unit, picked at run time by a processor check.
enum class KernelIsa
{
    Portable, // SSE2, every x86-64 processor
    Avx2Fma
};

bool kernel_isa_available (KernelIsa isa);
// The fastest set this processor runs, chosen once per process.
KernelIsa best_kernel_isa();

// Every model's inner loops, built for one instruction set.
struct Kernels
{
    wavenet::a2_fast::A2Kernels a2;
    lstm::LstmKernels lstm;
    linear::LinearKernels linear;
};

// Throws runtime_error when the processor cannot run the set.
const Kernels& kernels_for (KernelIsa isa);

// Defined by the separately compiled translation units of each instruction set.
const Kernels& portable_kernels();
const Kernels& avx2_kernels();

} // namespace neural
