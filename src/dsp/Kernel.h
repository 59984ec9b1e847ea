#pragma once

/** The two builds of the DSP's block loops. The baseline runs on every processor and works one
    sample at a time, in exactly the per-sample formulas; the vector kernel works on several
    samples at once in AVX2 and FMA instructions. Both give the same output within rounding.

    The block operations of the filters, oscillators and modules take the kernel as an argument:
    the audio path passes kernelForThisProcessor(), and tests name each kernel to hold both to
    the reference.
*/
enum class Kernel
{
    baseline,
    vector
};

/** The vector kernel where the processor has AVX2 and FMA, the baseline elsewhere. Decided when
    the library loads, so that the audio thread never meets a first-use guard.
*/
[[nodiscard]] Kernel kernelForThisProcessor() noexcept;
