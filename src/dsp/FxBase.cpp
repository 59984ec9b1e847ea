/*
 * The concrete members of an effect module: bounds-checked reads and writes of the parameter
 * table, and plain accessors for block size and tempo.
 */
#include "dsp/FxBase.h"

float FxBase::getParam (int index) const noexcept
{
    // A missing table or an index outside it reads as 0. With numParams 8, index 8 is rejected,
    // and so is index -1.
    if (params == nullptr || index < 0 || index >= numParams)
        return 0.0f;

    return params[static_cast<std::size_t> (index)];
}

float* FxBase::getParamValues() noexcept { return params.get(); }

int FxBase::getNumParams() const noexcept { return numParams; }

void FxBase::setMaxBlockSize (int numSamples) { maxBlockSize = numSamples; }

int FxBase::getMaxBlockSize() const noexcept { return maxBlockSize; }

void FxBase::setTempo (float bpm) noexcept { tempo = bpm; }

float FxBase::getTempo() const noexcept { return tempo; }

void FxBase::storeParam (int index, float value) noexcept
{
    if (params != nullptr && index >= 0 && index < numParams)
        params[static_cast<std::size_t> (index)] = value;
}
