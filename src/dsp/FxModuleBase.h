#pragma once

#include "dsp/DspBase.h"

/** Marks the effect modules among the DSP objects; adds nothing of its own. */
class FxModuleBase : public DspBase
{
public:
    FxModuleBase() noexcept { objectName = "FxModuleBase"; }
};
