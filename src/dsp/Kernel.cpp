#include "dsp/Kernel.h"

namespace
{
Kernel detectKernel() noexcept
{
#if defined(__GNUC__) && defined(__x86_64__)
    __builtin_cpu_init();

    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
        return Kernel::vector;
#endif

    return Kernel::baseline;
}

// Until this runs (a static initialiser elsewhere asking first), the zero value: the baseline.
const Kernel processorKernel = detectKernel();
} // namespace

Kernel kernelForThisProcessor() noexcept { return processorKernel; }
