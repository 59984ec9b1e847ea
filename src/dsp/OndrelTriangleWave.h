#pragma once

#include "dsp/OndrelOscTriangle.h"
#include "dsp/OndrelTremolo.h"

extern template class OndrelTremolo<OndrelOscTriangle>;

/** "Type 3": the tremolo with the triangle LFO; "Slope" moves its corner. */
class OndrelTriangleWave final : public OndrelTremolo<OndrelOscTriangle>
{
public:
    OndrelTriangleWave()
        : OndrelTremolo ("OndrelTriangleWave")
    {
    }
};
