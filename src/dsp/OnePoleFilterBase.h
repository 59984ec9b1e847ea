#pragma once

#include "dsp/ModuleBase.h"
#include "dsp/OnePoleFilter.h"

/** What the one-pole low-pass and high-pass share: trapezoidal integration with a pre-warped
    cutoff, so that the -3 dB point lies exactly at the cutoff, in double precision with one
    state per channel. The two differ only in which output they take.
*/
class OnePoleFilterBase : public ModuleBase
{
public:
    OnePoleFilterBase() noexcept;

    void clearState() noexcept override;
    void initParameters() noexcept override;

    /** Computes the coefficients for the present sample rate: call it again after that changes. */
    void setCutoff (float hz) noexcept;

    [[nodiscard]] float getCutoff() const noexcept { return cutoff; }
    [[nodiscard]] double getWarp() const noexcept { return warp; }
    [[nodiscard]] double getNorm() const noexcept { return norm; }
    [[nodiscard]] OnePoleRecursion getRecursion() const noexcept { return OnePoleRecursion::fromWarp (warp, norm); }

    // The block loops of the modules run the filter from a local copy of its state.
    [[nodiscard]] double getStateLeft() const noexcept { return stateLeft; }
    [[nodiscard]] double getStateRight() const noexcept { return stateRight; }
    void setState (double left, double right) noexcept
    {
        stateLeft = left;
        stateRight = right;
    }

protected:
    /** One sample through the integrator: returns the low-pass output and advances the state. */
    double lowpassStep (double x, double& state) const noexcept
    {
        const double y = (x * warp + state) * norm;
        state = (x - y) * warp + y;
        return y;
    }

    double stateLeft = 0.0;
    double stateRight = 0.0;

private:
    float cutoff = 0.0f;
    double warp = 0.0;
    double norm = 0.0;
};
