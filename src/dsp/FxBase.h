#pragma once

#include "dsp/FxModuleBase.h"

#include <cstdint>
#include <memory>

/** An effect module: a table of normalised parameters, block processing of float buffers in
    place, and the host tempo.

    A value given to setParam is stored at once; applyParam makes it take effect, and prepare
    derives all internal state from the stored values. An owner can therefore keep idle
    modules up to date with setParam alone and prepare them just before they play.
*/
class FxBase : public FxModuleBase
{
public:
    FxBase() noexcept = default;

    virtual void processStereo (float* left, float* right, int numSamples) noexcept = 0;
    virtual void processMono (float* samples, int numSamples) noexcept = 0;
    virtual void setParam (int index, float value) noexcept = 0;
    virtual void applyParam (int index) noexcept = 0;
    virtual float getDefaultParam (int index) const noexcept = 0;
    /** 0 for an index outside the table. */
    virtual float getParam (int index) const noexcept;
    virtual float* getParamValues() noexcept;
    virtual const char* getParamName (int index) const noexcept = 0;
    virtual int getNumParams() const noexcept;
    /** The capacity of the module's work buffers, in samples. */
    virtual void setMaxBlockSize (int numSamples);
    virtual int getMaxBlockSize() const noexcept;
    virtual void setTempo (float bpm) noexcept;
    virtual float getTempo() const noexcept;
    /** Derives all internal state from the stored parameters and the sample rate. */
    virtual void prepare() noexcept = 0;

protected:
    /** Stores a value in the table when the index is inside it. */
    void storeParam (int index, float value) noexcept;

    std::unique_ptr<float[]> params;
    std::int32_t numParams = 0;
    std::int32_t maxBlockSize = 0;
    float tempo = 120.0f;
    float lastTempo = -1.0f;
};
