#include "dsp/TremoloKernel.h"

#include "dsp/TargetClones.h"

#include <algorithm>
#include <limits>

namespace
{
// The chain runs in double precision; a result beyond the float range is held at its edge
// rather than becoming infinite.
constexpr double floatMax = static_cast<double> (std::numeric_limits<float>::max());

inline float toFloat (double x) noexcept
{
    return static_cast<float> (std::clamp (x, -floatMax, floatMax));
}

/** The high-pass output x - y, and the state update, of one sample. */
inline double highpass (const OnePoleRecursion& f, double highDirect, double& s, double x) noexcept
{
    const double out = highDirect * x - f.norm * s;
    s = f.feedback * s + f.input * x;
    return out;
}

inline double lowpass (const OnePoleRecursion& f, double& s, double x) noexcept
{
    const double out = f.direct * x + f.norm * s;
    s = f.feedback * s + f.input * x;
    return out;
}

template <bool perSampleGain, bool invertRight>
inline void stereoLoop (TremoloKernelState& st, const float* lfo, const double* gains, double gain,
                        float* left, float* right, int numSamples) noexcept
{
    const auto lp = st.lfoLowpass;
    const auto in = st.inputHighpass;
    const auto out = st.outputHighpass;
    const double inDirect = 1.0 - in.direct;
    const double outDirect = 1.0 - out.direct;
    const double depth = st.depth;
    const double dry = 1.0 - depth;

    double sLfo = st.lfoState;
    double sInL = st.inputStateLeft, sInR = st.inputStateRight;
    double sOutL = st.outputStateLeft, sOutR = st.outputStateRight;

    for (int i = 0; i < numSamples; ++i)
    {
        const double m = lowpass (lp, sLfo, static_cast<double> (lfo[i]));
        const double modLeft = m * depth + dry;
        const double modRight = invertRight ? (1.0 - m) * depth + dry : modLeft;

        double l = highpass (in, inDirect, sInL, static_cast<double> (left[i]));
        double r = highpass (in, inDirect, sInR, static_cast<double> (right[i]));
        l = highpass (out, outDirect, sOutL, l * modLeft);
        r = highpass (out, outDirect, sOutR, r * modRight);

        const double g = perSampleGain ? gains[i] : gain;
        left[i] = toFloat (l * g);
        right[i] = toFloat (r * g);
    }

    st.lfoState = sLfo;
    st.inputStateLeft = sInL;
    st.inputStateRight = sInR;
    st.outputStateLeft = sOutL;
    st.outputStateRight = sOutR;
}

template <bool perSampleGain>
inline void monoLoop (TremoloKernelState& st, const float* lfo, const double* gains, double gain,
                      float* samples, int numSamples) noexcept
{
    const auto lp = st.lfoLowpass;
    const auto in = st.inputHighpass;
    const auto out = st.outputHighpass;
    const double inDirect = 1.0 - in.direct;
    const double outDirect = 1.0 - out.direct;
    const double depth = st.depth;
    const double dry = 1.0 - depth;

    double sLfo = st.lfoState;
    double sIn = st.inputStateLeft;
    double sOut = st.outputStateLeft;

    for (int i = 0; i < numSamples; ++i)
    {
        const double m = lowpass (lp, sLfo, static_cast<double> (lfo[i]));
        double x = highpass (in, inDirect, sIn, static_cast<double> (samples[i]));
        x = highpass (out, outDirect, sOut, x * (m * depth + dry));

        const double g = perSampleGain ? gains[i] : gain;
        samples[i] = toFloat (x * g);
    }

    st.lfoState = sLfo;
    st.inputStateLeft = sIn;
    st.outputStateLeft = sOut;
}
} // namespace

VANTIRO_TARGET_CLONES
void runTremoloStereo (TremoloKernelState& state, const float* lfoValues, const double* gains, double gain,
                       float* left, float* right, int numSamples) noexcept
{
    if (gains != nullptr)
    {
        if (state.invertRight)
            stereoLoop<true, true> (state, lfoValues, gains, gain, left, right, numSamples);
        else
            stereoLoop<true, false> (state, lfoValues, gains, gain, left, right, numSamples);
    }
    else
    {
        if (state.invertRight)
            stereoLoop<false, true> (state, lfoValues, gains, gain, left, right, numSamples);
        else
            stereoLoop<false, false> (state, lfoValues, gains, gain, left, right, numSamples);
    }
}

VANTIRO_TARGET_CLONES
void runTremoloMono (TremoloKernelState& state, const float* lfoValues, const double* gains, double gain,
                     float* samples, int numSamples) noexcept
{
    if (gains != nullptr)
        monoLoop<true> (state, lfoValues, gains, gain, samples, numSamples);
    else
        monoLoop<false> (state, lfoValues, gains, gain, samples, numSamples);
}
