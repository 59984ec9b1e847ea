#include "dsp/TremoloKernel.h"

#include "dsp/TargetClones.h"

#if defined(__GNUC__) && defined(__x86_64__)
 #include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>

/*  The chain per sample is three first-order recursions in double precision. Run sample by
    sample, each costs a multiply-add chain per sample and the loop is bound by their latency
    and by scalar throughput. Here each recursion advances a few samples per step instead:
    the outputs of a step are a small matrix times the step's inputs plus a vector times the
    state before it, and the state after it is a dot product plus k^n times the state before.
    That is the same filter (the sums are only grouped differently, which moves the last bits),
    with one loop-carried multiply-add per step instead of per sample.

    Recursions that run side by side share the lanes of a vector: in stereo the LFO low-pass
    (for both channels' gains) and the two input high-passes, one lane each, then the output
    high-pass of both channels; in mono the LFO low-pass and the input high-pass, then the
    output high-pass on its own over four samples.

    These loops are built for AVX2 and FMA and chosen when the library loads; other processors,
    and the few samples at the end of a block, take the plain per-sample loop.
*/

namespace
{
constexpr double floatMax = static_cast<double> (std::numeric_limits<float>::max());

/** The high-pass output x - y, and the state update, of one sample. */
inline double highpass (const OnePoleRecursion& f, double& s, double x) noexcept
{
    const double out = (1.0 - f.direct) * x - f.norm * s;
    s = f.feedback * s + f.input * x;
    return out;
}

inline double lowpass (const OnePoleRecursion& f, double& s, double x) noexcept
{
    const double out = f.direct * x + f.norm * s;
    s = f.feedback * s + f.input * x;
    return out;
}

// Past the float range the output is held at its edge rather than becoming infinite.
inline float toFloat (double x) noexcept
{
    x = x > floatMax ? floatMax : x;
    x = x < -floatMax ? -floatMax : x;
    return static_cast<float> (x);
}

#if defined(__GNUC__) && defined(__x86_64__)
 #define VANTIRO_AVX2_KERNEL 1
#else
 #define VANTIRO_AVX2_KERNEL 0
#endif

constexpr int maxChunk = tremoloKernelMaxSamples;

/** Replaces each infinity by the largest float of its sign (NaN stays NaN): a result past the
    float range is held at its edge. Integer operations on the bits, so that it vectorises
    without any floating-point compares: the bits of the largest float are those of infinity
    minus one.
*/
inline void holdInfinities (float* x, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, x + i, sizeof bits);
        bits -= (bits & 0x7fffffffu) == 0x7f800000u ? 1u : 0u;
        std::memcpy (x + i, &bits, sizeof bits);
    }
}

/** What one lane (or pair of lanes) of a step runs: a filter, its kind, and the scale and
    offset of its output.
*/
struct LaneFilter
{
    const OnePoleRecursion& filter;
    bool highpass;
    double scale;
    double offset;
};

/** Two recursions stepped over two samples at once, lanes [first 0, second 0, first 1,
    second 1]: the two channels of one filter, or two different filters. With each sample's
    input pair [x1, x2] in both halves (x0 for the first sample, x1 for the second) and the
    state [s1, s2, s1, s2]:
        outputs = offset + column0 * x0 + column1 * x1 + fromState * state
        state'  = stateDecay * state + toState0 * x0 + toState1 * x1
*/
struct TwoSampleCoefficients
{
    alignas (32) double column0[4], column1[4], fromState[4], offset[4], toState0[4], toState1[4], stateDecay[4];

    TwoSampleCoefficients (const LaneFilter& first, const LaneFilter& second) noexcept
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            const LaneFilter& h = lane % 2 == 0 ? first : second;
            const double k = h.filter.feedback;
            const double c = h.filter.input;
            const double a = h.scale * (h.highpass ? 1.0 - h.filter.direct : h.filter.direct);
            const double b = h.scale * (h.highpass ? -h.filter.norm : h.filter.norm);
            const bool firstSample = lane < 2;

            column0[lane] = firstSample ? a : b * c;
            column1[lane] = firstSample ? 0.0 : a;
            fromState[lane] = firstSample ? b : b * k;
            offset[lane] = h.offset;
            toState0[lane] = c * k;
            toState1[lane] = c;
            stateDecay[lane] = k * k;
        }
    }
};

/** One recursion stepped over four samples: with the inputs x0..x3 each in all lanes and the
    state in all lanes,
        outputs = offset + sum (column[j] * xj) + fromState * state
        state'  = stateDecay * state + sum (toState[j] * xj)
    Outputs are scaled by 'scale' (the state is not).
*/
struct FourSampleCoefficients
{
    alignas (32) double column[4][4];
    alignas (32) double fromState[4];
    double toState[4];
    double offset;
    double stateDecay;

    FourSampleCoefficients (const OnePoleRecursion& f, bool highpass, double scale, double offsetValue) noexcept
    {
        const double a = scale * (highpass ? 1.0 - f.direct : f.direct);
        const double b = scale * (highpass ? -f.norm : f.norm);
        const double k = f.feedback;
        const double kPower[5] = { 1.0, k, k * k, k * k * k, k * k * k * k };

        for (int j = 0; j < 4; ++j)
        {
            for (int i = 0; i < 4; ++i)
                column[j][i] = i == j ? a : i > j ? b * f.input * kPower[i - 1 - j] : 0.0;

            toState[j] = f.input * kPower[3 - j];
            fromState[j] = b * kPower[j];
        }

        offset = offsetValue;
        stateDecay = kPower[4];
    }
};

/** Four recursions side by side, one per lane, stepped over two samples with one vector per
    sample. With x0 and x1 holding each lane's input of the two samples and the state holding
    each lane's state:
        outputs 0 = offset + direct * x0 + fromState0 * state
        outputs 1 = offset + cross * x0 + direct * x1 + fromState1 * state
        state'    = stateDecay * state + toState0 * x0 + toState1 * x1
*/
struct FourLaneCoefficients
{
    alignas (32) double direct[4], cross[4], fromState0[4], fromState1[4], offset[4], toState0[4], toState1[4], stateDecay[4];

    explicit FourLaneCoefficients (const LaneFilter* lanes) noexcept
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            const LaneFilter& h = lanes[lane];
            const double k = h.filter.feedback;
            const double c = h.filter.input;
            const double a = h.scale * (h.highpass ? 1.0 - h.filter.direct : h.filter.direct);
            const double b = h.scale * (h.highpass ? -h.filter.norm : h.filter.norm);

            direct[lane] = a;
            cross[lane] = b * c;
            fromState0[lane] = b;
            fromState1[lane] = b * k;
            offset[lane] = h.offset;
            toState0[lane] = c * k;
            toState1[lane] = c;
            stateDecay[lane] = k * k;
        }
    }
};

#if VANTIRO_AVX2_KERNEL

#define VANTIRO_AVX2 __attribute__ ((target ("avx2,fma")))
#define VANTIRO_AVX2_INLINE __attribute__ ((target ("avx2,fma"), always_inline)) inline

/*  The AVX2 version of the chain. Shuffles all compete for one execution port, so the inputs
    of each step are built with broadcast loads (which use the load ports) and blends (which
    any vector port runs), and the few shuffles left are in-lane.
*/

struct TwoSampleStep
{
    __m256d column0, column1, fromState, offset, toState0, toState1, stateDecay;

    VANTIRO_AVX2_INLINE explicit TwoSampleStep (const TwoSampleCoefficients& c) noexcept
        : column0 (_mm256_load_pd (c.column0)), column1 (_mm256_load_pd (c.column1)),
          fromState (_mm256_load_pd (c.fromState)), offset (_mm256_load_pd (c.offset)),
          toState0 (_mm256_load_pd (c.toState0)), toState1 (_mm256_load_pd (c.toState1)),
          stateDecay (_mm256_load_pd (c.stateDecay))
    {
    }

    VANTIRO_AVX2_INLINE __m256d run (__m256d x0, __m256d x1, __m256d& state) const noexcept
    {
        __m256d y = _mm256_fmadd_pd (column0, x0, offset);
        y = _mm256_fmadd_pd (column1, x1, y);
        y = _mm256_fmadd_pd (fromState, state, y);
        state = _mm256_fmadd_pd (stateDecay, state, _mm256_fmadd_pd (toState1, x1, _mm256_mul_pd (toState0, x0)));
        return y;
    }
};

struct FourSampleStep
{
    __m256d column0, column1, column2, column3, fromState, offset;
    __m256d toState0, toState1, toState2, toState3, stateDecay;

    VANTIRO_AVX2_INLINE explicit FourSampleStep (const FourSampleCoefficients& c) noexcept
        : column0 (_mm256_load_pd (c.column[0])), column1 (_mm256_load_pd (c.column[1])),
          column2 (_mm256_load_pd (c.column[2])), column3 (_mm256_load_pd (c.column[3])),
          fromState (_mm256_load_pd (c.fromState)), offset (_mm256_set1_pd (c.offset)),
          toState0 (_mm256_set1_pd (c.toState[0])), toState1 (_mm256_set1_pd (c.toState[1])),
          toState2 (_mm256_set1_pd (c.toState[2])), toState3 (_mm256_set1_pd (c.toState[3])),
          stateDecay (_mm256_set1_pd (c.stateDecay))
    {
    }

    /** Each input in all four lanes. */
    VANTIRO_AVX2_INLINE __m256d run (__m256d x0, __m256d x1, __m256d x2, __m256d x3, __m256d& state) const noexcept
    {
        __m256d y = _mm256_fmadd_pd (column0, x0, offset);
        y = _mm256_fmadd_pd (column1, x1, y);
        y = _mm256_fmadd_pd (column2, x2, y);
        y = _mm256_fmadd_pd (column3, x3, y);
        y = _mm256_fmadd_pd (fromState, state, y);

        const __m256d p = _mm256_fmadd_pd (toState3, x3, _mm256_fmadd_pd (toState2, x2,
                              _mm256_fmadd_pd (toState1, x1, _mm256_mul_pd (toState0, x0))));
        state = _mm256_fmadd_pd (stateDecay, state, p);
        return y;
    }
};

struct FourLaneStep
{
    __m256d direct, cross, fromState0, fromState1, offset, toState0, toState1, stateDecay;

    VANTIRO_AVX2_INLINE explicit FourLaneStep (const FourLaneCoefficients& c) noexcept
        : direct (_mm256_load_pd (c.direct)), cross (_mm256_load_pd (c.cross)),
          fromState0 (_mm256_load_pd (c.fromState0)), fromState1 (_mm256_load_pd (c.fromState1)),
          offset (_mm256_load_pd (c.offset)), toState0 (_mm256_load_pd (c.toState0)),
          toState1 (_mm256_load_pd (c.toState1)), stateDecay (_mm256_load_pd (c.stateDecay))
    {
    }

    VANTIRO_AVX2_INLINE void run (__m256d x0, __m256d x1, __m256d& y0, __m256d& y1, __m256d& state) const noexcept
    {
        y0 = _mm256_fmadd_pd (fromState0, state, _mm256_fmadd_pd (direct, x0, offset));
        y1 = _mm256_fmadd_pd (fromState1, state, _mm256_fmadd_pd (direct, x1, _mm256_fmadd_pd (cross, x0, offset)));
        state = _mm256_fmadd_pd (stateDecay, state, _mm256_fmadd_pd (toState1, x1, _mm256_mul_pd (toState0, x0)));
    }
};

/** [a[0], b[0], a[0], b[0]] without a shuffle. */
VANTIRO_AVX2_INLINE __m256d pairInBothHalves (const double* a, const double* b) noexcept
{
    return _mm256_blend_pd (_mm256_broadcast_sd (a), _mm256_broadcast_sd (b), 0b1010);
}

VANTIRO_AVX2_INLINE void widen (const float* in, double* out, int numSamples) noexcept
{
    for (int s = 0; s < numSamples; s += 4)
        _mm256_store_pd (out + s, _mm256_cvtps_pd (_mm_loadu_ps (in + s)));
}

VANTIRO_AVX2_INLINE double firstLane (__m256d v) noexcept { return _mm256_cvtsd_f64 (v); }
VANTIRO_AVX2_INLINE double secondLane (__m256d v) noexcept { return _mm256_cvtsd_f64 (_mm256_permute_pd (v, 1)); }

VANTIRO_AVX2 int stereoStepsAvx2 (TremoloKernelState& st, const float* lfo, const double* gains, double gain,
                                  float* left, float* right, int numSamples) noexcept
{
    const int done = numSamples & ~3;

    if (done == 0)
        return 0;

    alignas (32) double m[maxChunk], l[maxChunk], r[maxChunk];
    widen (lfo, m, done);
    widen (left, l, done);
    widen (right, r, done);

    // First the LFO low-pass and the two input high-passes, lanes [gain left, gain right,
    // input left, input right]: the right gain is the same low-pass scaled for the inverted LFO
    // (1 - d * m) when asked. Each frame's gains times its high-passed inputs, with the halves
    // swapped, give [left, right, left, right], the input pair the output high-pass steps take:
    // lanes [left s, right s, left s+1, right s+1].
    const double d = st.depth;
    const LaneFilter lanes[4] { { st.lfoLowpass, false, d, 1.0 - d },
                              { st.lfoLowpass, false, st.invertRight ? -d : d, st.invertRight ? 1.0 : 1.0 - d },
                              { st.inputHighpass, true, 1.0, 0.0 },
                              { st.inputHighpass, true, 1.0, 0.0 } };
    const FourLaneStep first { FourLaneCoefficients (lanes) };
    const LaneFilter outputHalf { st.outputHighpass, true, gains == nullptr ? gain : 1.0, 0.0 };
    const TwoSampleStep output (TwoSampleCoefficients (outputHalf, outputHalf));

    __m256d sFirst = _mm256_setr_pd (st.lfoState, st.lfoState, st.inputStateLeft, st.inputStateRight);
    __m256d sOut = _mm256_setr_pd (st.outputStateLeft, st.outputStateRight, st.outputStateLeft, st.outputStateRight);

    const auto frameInputs = [&] (int s) __attribute__ ((target ("avx2,fma"), always_inline))
    {
        // [m, m, left, right]
        return _mm256_blend_pd (_mm256_broadcast_sd (m + s), pairInBothHalves (l + s, r + s), 0b1100);
    };

    const auto twoFrames = [&] (int s) __attribute__ ((target ("avx2,fma"), always_inline))
    {
        __m256d z0, z1;
        first.run (frameInputs (s), frameInputs (s + 1), z0, z1, sFirst);
        const __m256d u0 = _mm256_mul_pd (z0, _mm256_permute2f128_pd (z0, z0, 0x01));
        const __m256d u1 = _mm256_mul_pd (z1, _mm256_permute2f128_pd (z1, z1, 0x01));
        __m256d y = output.run (u0, u1, sOut);

        if (gains != nullptr)
            y = _mm256_mul_pd (y, _mm256_blend_pd (_mm256_broadcast_sd (gains + s), _mm256_broadcast_sd (gains + s + 1), 0b1100));

        return _mm256_cvtpd_ps (y);
    };

    // Four frames per pass, so that the frame pairs can be taken apart into the two channels
    // with in-lane shuffles.
    for (int s = 0; s < done; s += 4)
    {
        const __m128 f0 = twoFrames (s);
        const __m128 f1 = twoFrames (s + 2);
        _mm_storeu_ps (left + s, _mm_shuffle_ps (f0, f1, _MM_SHUFFLE (2, 0, 2, 0)));
        _mm_storeu_ps (right + s, _mm_shuffle_ps (f0, f1, _MM_SHUFFLE (3, 1, 3, 1)));
    }

    alignas (32) double states[4];
    _mm256_store_pd (states, sFirst);
    st.lfoState = states[0];
    st.inputStateLeft = states[2];
    st.inputStateRight = states[3];
    st.outputStateLeft = firstLane (sOut);
    st.outputStateRight = secondLane (sOut);

    holdInfinities (left, done);
    holdInfinities (right, done);
    return done;
}

VANTIRO_AVX2 int monoStepsAvx2 (TremoloKernelState& st, const float* lfo, const double* gains, double gain,
                                float* samples, int numSamples) noexcept
{
    const int done = numSamples & ~3;

    if (done == 0)
        return 0;

    alignas (32) double m[maxChunk], x[maxChunk];
    widen (lfo, m, done);
    widen (samples, x, done);

    // The LFO low-pass (giving the modulation gain) and the input high-pass are independent of
    // each other, so they share a two-sample step: lanes [gain s, input s, gain s+1, input s+1].
    // The output high-pass steps over four samples.
    const double d = st.depth;
    const TwoSampleStep first (TwoSampleCoefficients (LaneFilter { st.lfoLowpass, false, d, 1.0 - d },
                                                      LaneFilter { st.inputHighpass, true, 1.0, 0.0 }));
    const FourSampleStep output (FourSampleCoefficients (st.outputHighpass, true, gains == nullptr ? gain : 1.0, 0.0));

    __m256d sFirst = _mm256_setr_pd (st.lfoState, st.inputStateLeft, st.lfoState, st.inputStateLeft);
    __m256d sOut = _mm256_set1_pd (st.outputStateLeft);

    for (int s = 0; s < done; s += 4)
    {
        const __m256d gh0 = first.run (pairInBothHalves (m + s, x + s), pairInBothHalves (m + s + 1, x + s + 1), sFirst);
        const __m256d gh1 = first.run (pairInBothHalves (m + s + 2, x + s + 2), pairInBothHalves (m + s + 3, x + s + 3), sFirst);

        // Times itself with the pairs swapped: [u0, u0, u1, u1]. Through memory, each u then
        // comes back in all lanes by a broadcast load, which spares the shuffle port.
        alignas (32) double u[8];
        _mm256_store_pd (u, _mm256_mul_pd (gh0, _mm256_permute_pd (gh0, 0b0101)));
        _mm256_store_pd (u + 4, _mm256_mul_pd (gh1, _mm256_permute_pd (gh1, 0b0101)));

        __m256d y = output.run (_mm256_broadcast_sd (u), _mm256_broadcast_sd (u + 2),
                                _mm256_broadcast_sd (u + 4), _mm256_broadcast_sd (u + 6), sOut);

        if (gains != nullptr)
            y = _mm256_mul_pd (y, _mm256_loadu_pd (gains + s));

        _mm_storeu_ps (samples + s, _mm256_cvtpd_ps (y));
    }

    st.lfoState = firstLane (sFirst);
    st.inputStateLeft = secondLane (sFirst);
    st.outputStateLeft = firstLane (sOut);

    holdInfinities (samples, done);
    return done;
}

// Decided when the library loads, so that the audio thread never meets a first-use guard.
const bool cpuHasAvx2 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}();

std::atomic<bool> vectorKernelsEnabled { true };

bool hasAvx2() noexcept
{
    return cpuHasAvx2 && vectorKernelsEnabled.load (std::memory_order_relaxed);
}

int stereoSteps (TremoloKernelState& st, const float* lfo, const double* gains, double gain,
                 float* left, float* right, int numSamples) noexcept
{
    return hasAvx2() ? stereoStepsAvx2 (st, lfo, gains, gain, left, right, numSamples) : 0;
}

int monoSteps (TremoloKernelState& st, const float* lfo, const double* gains, double gain,
               float* samples, int numSamples) noexcept
{
    return hasAvx2() ? monoStepsAvx2 (st, lfo, gains, gain, samples, numSamples) : 0;
}

#else

int stereoSteps (TremoloKernelState&, const float*, const double*, double, float*, float*, int) noexcept { return 0; }
int monoSteps (TremoloKernelState&, const float*, const double*, double, float*, int) noexcept { return 0; }

#endif
} // namespace

VANTIRO_TARGET_CLONES
void runTremoloStereo (TremoloKernelState& st, const float* lfoValues, const double* gains, double gain,
                       float* left, float* right, int numSamples) noexcept
{
    const int done = stereoSteps (st, lfoValues, gains, gain, left, right, numSamples);
    const double d = st.depth;

    for (int i = done; i < numSamples; ++i)
    {
        const double m = lowpass (st.lfoLowpass, st.lfoState, static_cast<double> (lfoValues[i]));
        const double modLeft = m * d + (1.0 - d);
        const double modRight = st.invertRight ? (1.0 - m) * d + (1.0 - d) : modLeft;

        double l = highpass (st.inputHighpass, st.inputStateLeft, static_cast<double> (left[i]));
        double r = highpass (st.inputHighpass, st.inputStateRight, static_cast<double> (right[i]));
        l = highpass (st.outputHighpass, st.outputStateLeft, l * modLeft);
        r = highpass (st.outputHighpass, st.outputStateRight, r * modRight);

        const double g = gains != nullptr ? gains[i] : gain;
        left[i] = toFloat (l * g);
        right[i] = toFloat (r * g);
    }
}

VANTIRO_TARGET_CLONES
void runTremoloMono (TremoloKernelState& st, const float* lfoValues, const double* gains, double gain,
                     float* samples, int numSamples) noexcept
{
    const int done = monoSteps (st, lfoValues, gains, gain, samples, numSamples);
    const double d = st.depth;

    for (int i = done; i < numSamples; ++i)
    {
        const double mod = lowpass (st.lfoLowpass, st.lfoState, static_cast<double> (lfoValues[i])) * d + (1.0 - d);
        double x = highpass (st.inputHighpass, st.inputStateLeft, static_cast<double> (samples[i]));
        x = highpass (st.outputHighpass, st.outputStateLeft, x * mod);

        const double g = gains != nullptr ? gains[i] : gain;
        samples[i] = toFloat (x * g);
    }
}

void setVectorKernelsEnabled (bool enabled) noexcept
{
   #if VANTIRO_AVX2_KERNEL
    vectorKernelsEnabled.store (enabled, std::memory_order_relaxed);
   #else
    static_cast<void> (enabled);
   #endif
}
