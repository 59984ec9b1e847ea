#pragma once

#include "dsp/OndrelOsc.h"
#include "dsp/OndrelTremolo.h"

extern template class OndrelTremolo<OndrelOsc>;

/** "Type 1": the tremolo with the bent-cosine LFO; "Slope" bends it (0.5 = pure cosine). */
class OndrelSineWave final : public OndrelTremolo<OndrelOsc>
{
public:
    OndrelSineWave()
        : OndrelTremolo ("OndrelSineWave")
    {
    }
};
