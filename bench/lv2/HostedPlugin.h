#pragma once

#include "BenchSubject.h"
#include "HostFeatures.h"
#include "PluginWorld.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/** One activated instance of an LV2 plug-in running at a fixed block size, with every port
    connected: audio and CV ports to buffers, control inputs to their defaults, control outputs
    to scratch values, atom ports to empty sequences.
*/
class HostedPlugin final : public BenchSubject
{
public:
    /** Returns nullptr and says why in whyNot if the plug-in cannot run in this host. */
    static std::unique_ptr<HostedPlugin> create (const PluginWorld& world, const LilvPlugin* plugin, UridMap& uridMap, int blockSize, double sampleRate,
                                                 std::string& whyNot);

    ~HostedPlugin() override;

    HostedPlugin (const HostedPlugin&) = delete;
    HostedPlugin& operator= (const HostedPlugin&) = delete;

    int numInputs() const noexcept override { return static_cast<int> (audioInputs.size()); }
    int numOutputs() const noexcept override { return static_cast<int> (audioOutputs.size()); }
    float* input (int channel) noexcept override { return audioInputs[static_cast<std::size_t> (channel)].data(); }
    const float* output (int channel) const noexcept override { return audioOutputs[static_cast<std::size_t> (channel)].data(); }

    void prepareRun() noexcept override;
    void run (std::uint32_t frames) noexcept override;

private:
    struct AtomBuffer
    {
        std::vector<std::uint64_t> words; // 8-byte aligned, as atoms must be
        bool isInput = true;

        LV2_Atom_Sequence* sequence() noexcept { return reinterpret_cast<LV2_Atom_Sequence*> (words.data()); }
    };

    HostedPlugin (UridMap& uridMap, int blockSize, double sampleRate);

    std::string connectPorts (const PluginWorld& world, const LilvPlugin* plugin);

    std::unique_ptr<HostFeatures> features;
    LilvInstance* instance = nullptr;
    bool active = false;
    int blockSize;
    LV2_URID sequenceType, chunkType;

    std::vector<std::vector<float>> audioInputs, audioOutputs, cvBuffers;
    std::vector<float> controlValues;
    std::vector<AtomBuffer> atomBuffers;
};
