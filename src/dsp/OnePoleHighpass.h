#pragma once

#include "dsp/OnePoleFilterBase.h"

/** First-order high-pass (see OnePoleFilterBase). */
class OnePoleHighpass : public OnePoleFilterBase
{
public:
    void processStereoSample (double& left, double& right) noexcept override;
    void processMonoSample (double& sample) noexcept override;
};
