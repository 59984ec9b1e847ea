#pragma once

#include "dsp/DspBase.h"

/** A per-sample building block that works in double precision on one sample, or on one
    left/right pair, in place.
*/
class ModuleBase : public DspBase
{
public:
    ModuleBase() noexcept { objectName = "ModuleBase"; }

    virtual void processStereoSample (double& left, double& right) noexcept = 0;
    virtual void processMonoSample (double& sample) noexcept = 0;
};
