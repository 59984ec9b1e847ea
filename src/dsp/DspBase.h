#pragma once

/** Root of the DSP objects: a sample rate, a name, and the reset / update life cycle that
    every building block and effect module follows.

    Every operation is virtual so that an owner can drive any object through this interface;
    derived classes append their own operations after these.
*/
class DspBase
{
public:
    DspBase() noexcept;
    virtual ~DspBase() = default;

    DspBase (const DspBase&) = default;
    DspBase& operator= (const DspBase&) = default;

    virtual void setSampleRate (float hz) noexcept;
    virtual float getSampleRate() const noexcept;

    /** Never null: an object without a name reports "". */
    virtual const char* getObjectName() const noexcept;

    /** clearState, then initParameters. */
    virtual void resetAll() noexcept;
    /** Zeroes the signal memory. */
    virtual void clearState() noexcept;
    /** Puts parameters and coefficients back to their start values. */
    virtual void initParameters() noexcept;
    /** Recomputes whatever derives from the parameters. */
    virtual void update() noexcept;

protected:
    float sampleRate = 44100.0f;
    const char* objectName = nullptr; // not owned: always a string literal
};
