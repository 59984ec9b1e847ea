#pragma once

/** Root of the gain objects, kept apart from DspBase: a gain has a sample rate and a reset
    but no parameters or names.
*/
class CommonBase
{
public:
    CommonBase() noexcept = default;
    virtual ~CommonBase() = default;

    CommonBase (const CommonBase&) = default;
    CommonBase& operator= (const CommonBase&) = default;

    virtual void setSampleRate (float hz) noexcept { sampleRate = hz; }
    virtual void reset() noexcept {}
    virtual void processStereoSample (double& left, double& right) noexcept = 0;
    virtual void processMonoSample (double& sample) noexcept = 0;

protected:
    float sampleRate = 44100.0f;
};
