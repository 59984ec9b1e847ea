/*
 * Fixes the shared one-pole filter to its low-pass output through the base constructor.
 */
#pragma once

#include "dsp/OnePoleFilterBase.h"

/** First-order low-pass (see OnePoleFilterBase). */
class OnePoleLowpass : public OnePoleFilterBase
{
public:
    OnePoleLowpass() noexcept
        : OnePoleFilterBase (Output::lowpass)
    {
    }
};
