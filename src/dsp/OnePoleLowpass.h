#pragma once

#include "dsp/OnePoleFilterBase.h"

/** First-order low-pass (see OnePoleFilterBase). */
class OnePoleLowpass : public OnePoleFilterBase
{
public:
    void processStereoSample (double& left, double& right) noexcept override;
    void processMonoSample (double& sample) noexcept override;
};
