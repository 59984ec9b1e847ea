#pragma once

#include "dsp/ModuleBase.h"
#include "dsp/OnePoleFilter.h"

/** First-order high-pass, trapezoidal integration with a pre-warped cutoff so that the -3 dB
    point lies exactly at the cutoff. Double precision, one state per channel.
*/
class OnePoleHighpass : public ModuleBase
{
public:
    OnePoleHighpass() noexcept;

    void clearState() noexcept override;
    void initParameters() noexcept override;
    void processStereoSample (double& left, double& right) noexcept override;
    void processMonoSample (double& sample) noexcept override;

    /** Computes the coefficients for the present sample rate: call it again after that changes. */
    void setCutoff (float hz) noexcept;

    [[nodiscard]] float getCutoff() const noexcept { return cutoff; }
    [[nodiscard]] double getWarp() const noexcept { return warp; }
    [[nodiscard]] double getNorm() const noexcept { return norm; }
    [[nodiscard]] OnePoleRecursion getRecursion() const noexcept { return OnePoleRecursion::fromWarp (warp, norm); }

    // The block loops of the modules run the filter from a local copy of its state.
    [[nodiscard]] double getStateLeft() const noexcept { return stateLeft; }
    [[nodiscard]] double getStateRight() const noexcept { return stateRight; }
    void setState (double left, double right) noexcept { stateLeft = left; stateRight = right; }

private:
    float cutoff = 0.0f;
    double warp = 0.0;
    double norm = 0.0;
    double stateLeft = 0.0;
    double stateRight = 0.0;
};
