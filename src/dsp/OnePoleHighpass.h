/*
 * Fixes the shared one-pole filter to its high-pass output through the base constructor.
 */
#pragma once

#include "dsp/OnePoleFilterBase.h"

/** First-order high-pass (see OnePoleFilterBase). */
class OnePoleHighpass : public OnePoleFilterBase
{
public:
    OnePoleHighpass() noexcept
        : OnePoleFilterBase (Output::highpass)
    {
    }
};
