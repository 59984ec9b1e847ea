#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/** Something the benchmark runs block by block: a hosted plug-in, or the memcpy floor.
    The host fills input() before each block and reads output() after it; only run() is timed.
*/
class BenchSubject
{
public:
    virtual ~BenchSubject() = default;

    virtual int numInputs() const noexcept = 0;
    virtual int numOutputs() const noexcept = 0;
    virtual float* input (int channel) noexcept = 0;
    virtual const float* output (int channel) const noexcept = 0;

    /** Host work due before each run call (not timed), such as resetting event buffers. */
    virtual void prepareRun() noexcept {}

    /** The timed call: process one block of the given number of frames. */
    virtual void run (std::uint32_t frames) noexcept = 0;
};

/** Copies each input channel to its output: the least any effect can cost per block. */
class MemcpyFloor final : public BenchSubject
{
public:
    MemcpyFloor (int channels, int blockSize);

    int numInputs() const noexcept override { return static_cast<int> (inputs.size()); }
    int numOutputs() const noexcept override { return static_cast<int> (outputs.size()); }
    float* input (int channel) noexcept override { return inputs[static_cast<std::size_t> (channel)].data(); }
    const float* output (int channel) const noexcept override { return outputs[static_cast<std::size_t> (channel)].data(); }
    void run (std::uint32_t frames) noexcept override;

private:
    std::vector<std::vector<float>> inputs, outputs;
};

/** A mono plug-in run on every channel of the signal, one instance per channel, each run call
    in turn: its figures are per frame of the whole signal, as a host running it on a stereo
    track would spend them.
*/
class PerChannel final : public BenchSubject
{
public:
    /** Each instance has one audio input and one audio output. */
    explicit PerChannel (std::vector<std::unique_ptr<BenchSubject>> monoInstances);

    int numInputs() const noexcept override { return static_cast<int> (instances.size()); }
    int numOutputs() const noexcept override { return static_cast<int> (instances.size()); }
    float* input (int channel) noexcept override { return instances[static_cast<std::size_t> (channel)]->input (0); }
    const float* output (int channel) const noexcept override { return instances[static_cast<std::size_t> (channel)]->output (0); }

    void prepareRun() noexcept override;
    void run (std::uint32_t frames) noexcept override;

private:
    std::vector<std::unique_ptr<BenchSubject>> instances;
};
