#pragma once

#include "dsp/OndrelOscSquare.h"
#include "dsp/OndrelTremolo.h"

extern template class OndrelTremolo<OndrelOscSquare>;

/** "Type 2": the tremolo with the pulse LFO; "Slope" sets its duty cycle (15 % ... 85 %). */
class OndrelSquareWave final : public OndrelTremolo<OndrelOscSquare>
{
public:
    OndrelSquareWave()
        : OndrelTremolo ("OndrelSquareWave")
    {
    }
};
