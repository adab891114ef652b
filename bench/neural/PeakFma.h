#pragma once

namespace kav::bench
{
// Floating-point operations per second of one core running register-resident AVX2 multiply-adds.
double peak_fma_flops (double seconds);
} // namespace kav::bench
