#include "ParameterTable.h"

#include "dsp/TempoDivisions.h"

#include <cmath>

namespace vantiro::parameters
{
int indexOf (std::string_view id) noexcept
{
    for (int i = 0; i < numParameters; ++i)
        if (ids[(size_t) i] == id)
            return i;

    return -1;
}

int syncIndexOf (float rateSync) noexcept
{
    // The division the modules play, so that a saved preset sounds like what was saved. For a
    // value one float step above k / 18, ceil (18 v) would round back to k.
    return TempoDivisions::indexForValue (rateSync);
}

float sanitise (int index, float value) noexcept
{
    if (! std::isfinite (value))
        return defaultOf (index);

    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
} // namespace vantiro::parameters
