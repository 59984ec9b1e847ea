#pragma once

/** Compiles a function twice on x86-64, for the baseline and for processors with AVX2 and FMA,
    and picks the version when the program loads. The plug-in is built for the baseline, yet
    the per-sample loops are twice as fast with fused multiply-adds and wider vectors.

    Not under the sanitizers: the version is chosen by a resolver that runs before their
    runtimes start.
*/
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) \
    && ! defined(__SANITIZE_THREAD__) && ! defined(__SANITIZE_ADDRESS__)
 #define VANTIRO_TARGET_CLONES __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#else
 #define VANTIRO_TARGET_CLONES
#endif
