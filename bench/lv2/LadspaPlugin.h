#pragma once

#include "BenchSubject.h"

#include <ladspa.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/** A LADSPA plug-in library, opened with dlopen from the first folder of the LADSPA path that
    holds it ($LADSPA_PATH, else /usr/local/lib/ladspa and /usr/lib/ladspa). The instances made
    from it share it, so it is closed only after the last of them is freed.
*/
class LadspaLibrary
{
public:
    /** The file of this name in the first folder of the path that holds it, or an empty path
        if none does. Only a bare file name is looked for: nothing outside the path is loaded.
    */
    static std::filesystem::path locate (const std::string& fileName);

    /** Returns nullptr and says why in whyNot if the file cannot be loaded or is not a LADSPA
        library.
    */
    static std::shared_ptr<LadspaLibrary> open (const std::filesystem::path& file, std::string& whyNot);

    ~LadspaLibrary();

    LadspaLibrary (const LadspaLibrary&) = delete;
    LadspaLibrary& operator= (const LadspaLibrary&) = delete;

    /** The plug-in type with this label, or nullptr if the library has none. */
    const LADSPA_Descriptor* find (std::string_view label) const;

    const std::filesystem::path& file() const noexcept { return path; }

private:
    LadspaLibrary (void* handle, LADSPA_Descriptor_Function descriptors, std::filesystem::path file);

    void* handle;
    LADSPA_Descriptor_Function descriptorAt;
    std::filesystem::path path;
};

/** One activated instance of a LADSPA plug-in running at a fixed block size, with every port
    connected: audio ports to buffers, control inputs to their default hints, control outputs
    to scratch values.
*/
class LadspaPlugin final : public BenchSubject
{
public:
    /** Returns nullptr and says why in whyNot if the plug-in cannot run in this host. */
    static std::unique_ptr<LadspaPlugin> create (std::shared_ptr<const LadspaLibrary> library, const LADSPA_Descriptor& descriptor, int blockSize,
                                                 double sampleRate, std::string& whyNot);

    ~LadspaPlugin() override;

    LadspaPlugin (const LadspaPlugin&) = delete;
    LadspaPlugin& operator= (const LadspaPlugin&) = delete;

    int numInputs() const noexcept override { return static_cast<int> (audioInputs.size()); }
    int numOutputs() const noexcept override { return static_cast<int> (audioOutputs.size()); }
    float* input (int channel) noexcept override { return audioInputs[static_cast<std::size_t> (channel)].data(); }
    const float* output (int channel) const noexcept override { return audioOutputs[static_cast<std::size_t> (channel)].data(); }

    void run (std::uint32_t frames) noexcept override;

private:
    LadspaPlugin (std::shared_ptr<const LadspaLibrary> library, const LADSPA_Descriptor& descriptor);

    std::string connectPorts (int blockSize, double sampleRate);

    std::shared_ptr<const LadspaLibrary> library; // outlives the instance: the code is in it
    const LADSPA_Descriptor& descriptor;
    LADSPA_Handle instance = nullptr;
    bool active = false;

    std::vector<std::vector<LADSPA_Data>> audioInputs, audioOutputs;
    std::vector<LADSPA_Data> controlValues;
};
