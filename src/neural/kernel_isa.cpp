/*
 * Maps an instruction set to its table of inner loops, with one processor check behind both the
 * default choice and an explicit request.
 */
#include "neural/kernel_isa.h"

#include <stdexcept>

namespace neural
{

bool kernel_isa_available (const KernelIsa isa)
{
    if (isa == KernelIsa::Portable)
        return true;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}

KernelIsa best_kernel_isa()
{
    static const KernelIsa best = kernel_isa_available (KernelIsa::Avx2Fma) ? KernelIsa::Avx2Fma : KernelIsa::Portable;
    return best;
}

const Kernels& kernels_for (const KernelIsa isa)
{
    // Checked before the table leaves, because running AVX2 code without processor support raises
    // an illegal-instruction fault.
    if (! kernel_isa_available (isa))
        throw std::runtime_error ("this processor cannot run the requested instruction set");
    return isa == KernelIsa::Avx2Fma ? avx2_kernels() : portable_kernels();
}

} // namespace neural
