/*
 * Loads LADSPA libraries with dlopen and hosts one plugin type from them at a fixed block size.
 * locate finds a bare file name in the LADSPA search path, open loads it and resolves its
 * descriptor function, and find walks the descriptors for a label. LadspaPlugin::create validates
 * the descriptor, instantiates, connects every port to owned buffers and activates. Each plugin
 * keeps a shared_ptr to its library so the code stays loaded until after cleanup.
 */
#include "LadspaPlugin.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include <dlfcn.h>

namespace fs = std::filesystem;

namespace
{
// Far more than any real library holds: a broken one that never ends its list stops here.
constexpr unsigned long maxDescriptors = 4096;
// Caps PortCount so a corrupt descriptor cannot make the host allocate or walk an absurd number of
// ports.
constexpr unsigned long maxPorts = 1024;

std::vector<fs::path> searchPath()
{
    // Colon-separated like PATH; without LADSPA_PATH the two usual system folders are searched,
    // and empty entries are skipped, so "a::b" gives a and b.
    const char* environmentPath = std::getenv ("LADSPA_PATH");
    std::istringstream folders (environmentPath != nullptr ? environmentPath : "/usr/local/lib/ladspa:/usr/lib/ladspa");
    std::vector<fs::path> result;

    for (std::string folder; std::getline (folders, folder, ':');)
        if (! folder.empty())
            result.emplace_back (folder);

    return result;
}

// A port must carry exactly one direction and one kind; a descriptor flagging both fails the
// matching pair of tests and is rejected by connectPorts.
bool isInput (LADSPA_PortDescriptor port) noexcept { return LADSPA_IS_PORT_INPUT (port) && ! LADSPA_IS_PORT_OUTPUT (port); }
bool isOutput (LADSPA_PortDescriptor port) noexcept { return LADSPA_IS_PORT_OUTPUT (port) && ! LADSPA_IS_PORT_INPUT (port); }
bool isAudio (LADSPA_PortDescriptor port) noexcept { return LADSPA_IS_PORT_AUDIO (port) && ! LADSPA_IS_PORT_CONTROL (port); }
bool isControl (LADSPA_PortDescriptor port) noexcept { return LADSPA_IS_PORT_CONTROL (port) && ! LADSPA_IS_PORT_AUDIO (port); }

/** The value a host sets a control input to before the user touches it, from its hints: the
    default they name (its low, middle and high points on the port's own scale, linear or
    logarithmic), else the lower bound, else zero.
*/
float defaultValueOf (const LADSPA_PortRangeHint& range, double sampleRate) noexcept
{
    const auto hints = range.HintDescriptor;
    // Bounds hinted as fractions of the sample rate are scaled: 0 to 0.5 at 48 kHz becomes 0 to
    // 24000.
    const double scale = LADSPA_IS_HINT_SAMPLE_RATE (hints) ? sampleRate : 1.0;
    const double lower = range.LowerBound * scale;
    const double upper = range.UpperBound * scale;
    const bool logarithmic = LADSPA_IS_HINT_LOGARITHMIC (hints) && lower > 0.0 && upper > 0.0;

    const auto between = [&] (double towardsUpper)
    {
        // Interpolates in log space: a middle default between 20 and 20000 gives exp of the mean
        // log, sqrt(400000) or about 632.5, where the linear form would give 10010.
        if (logarithmic)
            return std::exp (std::log (lower) * (1.0 - towardsUpper) + std::log (upper) * towardsUpper);

        return lower * (1.0 - towardsUpper) + upper * towardsUpper;
    };

    double value = 0.0;

    switch (hints & LADSPA_HINT_DEFAULT_MASK)
    {
        case LADSPA_HINT_DEFAULT_MINIMUM: value = lower; break;
        case LADSPA_HINT_DEFAULT_LOW: value = between (0.25); break;
        case LADSPA_HINT_DEFAULT_MIDDLE: value = between (0.5); break;
        case LADSPA_HINT_DEFAULT_HIGH: value = between (0.75); break;
        case LADSPA_HINT_DEFAULT_MAXIMUM: value = upper; break;
        case LADSPA_HINT_DEFAULT_0: value = 0.0; break;
        case LADSPA_HINT_DEFAULT_1: value = 1.0; break;
        case LADSPA_HINT_DEFAULT_100: value = 100.0; break;
        case LADSPA_HINT_DEFAULT_440: value = 440.0; break;
        default: value = LADSPA_IS_HINT_BOUNDED_BELOW (hints) ? lower : 0.0; break;
    }

    // Integer ports round after interpolation, so a low default on 0 to 10 gives 2.5 and then 3.
    if (LADSPA_IS_HINT_INTEGER (hints))
        value = std::round (value);

    return std::isfinite (value) ? static_cast<float> (value) : 0.0f;
}
} // namespace

LadspaLibrary::LadspaLibrary (void* library, LADSPA_Descriptor_Function descriptors, fs::path file)
    : handle (library),
      descriptorAt (descriptors),
      path (std::move (file))
{
}

LadspaLibrary::~LadspaLibrary() { dlclose (handle); }

fs::path LadspaLibrary::locate (const std::string& fileName)
{
    // Only a bare file name is accepted: anything with a directory part, such as sub/x.so, makes
    // filename() differ and returns an empty path.
    if (fileName.empty() || fs::path (fileName).filename() != fs::path (fileName))
        return {};

    for (const auto& folder : searchPath())
    {
        // The error_code overload keeps a missing or unreadable folder from throwing; the first
        // folder holding a regular file wins.
        std::error_code error;

        if (const auto candidate = folder / fileName; fs::is_regular_file (candidate, error))
            return candidate;
    }

    return {};
}

std::shared_ptr<LadspaLibrary> LadspaLibrary::open (const fs::path& file, std::string& whyNot)
{
    // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here
    // rather than mid-run; RTLD_LOCAL keeps its symbols out of the global namespace.
    void* library = dlopen (file.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
    {
        const char* error = dlerror();
        whyNot = std::string ("cannot load: ") + (error != nullptr ? error : file.string());
        return nullptr;
    }

    auto* descriptors = reinterpret_cast<LADSPA_Descriptor_Function> (dlsym (library, "ladspa_descriptor"));

    if (descriptors == nullptr)
    {
        dlclose (library);
        whyNot = file.string() + " is not a LADSPA library";
        return nullptr;
    }

    return std::shared_ptr<LadspaLibrary> (new LadspaLibrary (library, descriptors, file));
}

const LADSPA_Descriptor* LadspaLibrary::find (std::string_view label) const
{
    for (unsigned long index = 0; index < maxDescriptors; ++index)
    {
        // A null descriptor marks the end of the list, so the search stops there; entries without
        // a label are skipped.
        const auto* descriptor = descriptorAt (index);

        if (descriptor == nullptr)
            return nullptr;

        if (descriptor->Label != nullptr && label == descriptor->Label)
            return descriptor;
    }

    return nullptr;
}

LadspaPlugin::LadspaPlugin (std::shared_ptr<const LadspaLibrary> owner, const LADSPA_Descriptor& type)
    : library (std::move (owner)),
      descriptor (type)
{
}

std::unique_ptr<LadspaPlugin> LadspaPlugin::create (std::shared_ptr<const LadspaLibrary> library, const LADSPA_Descriptor& descriptor, int blockSize,
                                                    double sampleRate, std::string& whyNot)
{
    if (descriptor.instantiate == nullptr || descriptor.connect_port == nullptr || descriptor.run == nullptr || descriptor.cleanup == nullptr)
    {
        whyNot = "its descriptor lacks a function every host calls";
        return nullptr;
    }

    // A nonzero port count with no descriptor array would otherwise be dereferenced in
    // connectPorts.
    if (descriptor.PortCount > maxPorts || (descriptor.PortCount > 0 && descriptor.PortDescriptors == nullptr))
    {
        whyNot = "its descriptor's ports are malformed";
        return nullptr;
    }

    std::unique_ptr<LadspaPlugin> hosted (new LadspaPlugin (std::move (library), descriptor));
    hosted->instance = descriptor.instantiate (&descriptor, static_cast<unsigned long> (sampleRate));

    if (hosted->instance == nullptr)
    {
        whyNot = "instantiation failed";
        return nullptr;
    }

    // Failing returns from here destroy hosted, which calls cleanup on the instance without
    // deactivating it.
    whyNot = hosted->connectPorts (blockSize, sampleRate);

    if (! whyNot.empty())
        return nullptr;

    if (hosted->audioInputs.empty() || hosted->audioOutputs.empty())
    {
        whyNot = "has no audio input or no audio output";
        return nullptr;
    }

    // activate is optional in a descriptor; active is set either way, so deactivate, if present,
    // is paired with this step.
    if (descriptor.activate != nullptr)
        descriptor.activate (hosted->instance);

    hosted->active = true;
    return hosted;
}

std::string LadspaPlugin::connectPorts (int blockSize, double sampleRate)
{
    const auto numPorts = descriptor.PortCount;
    const auto frames = static_cast<std::size_t> (blockSize);

    // Size every container first: ports keep pointers into them.
    controlValues.assign (numPorts, 0.0f);
    std::size_t numAudioIn = 0, numAudioOut = 0;

    // Every port is checked before any is connected, so an unsupported port fails without a single
    // connect_port call.
    for (unsigned long index = 0; index < numPorts; ++index)
    {
        const auto port = descriptor.PortDescriptors[index];

        if (! (isInput (port) || isOutput (port)) || ! (isAudio (port) || isControl (port)))
            return "port " + std::to_string (index) + " is of a type this host does not support";

        if (isAudio (port))
            ++(isInput (port) ? numAudioIn : numAudioOut);
    }

    audioInputs.assign (numAudioIn, std::vector<LADSPA_Data> (frames));
    audioOutputs.assign (numAudioOut, std::vector<LADSPA_Data> (frames));
    std::size_t audioIn = 0, audioOut = 0;

    for (unsigned long index = 0; index < numPorts; ++index)
    {
        const auto port = descriptor.PortDescriptors[index];
        LADSPA_Data* location = nullptr;

        if (isAudio (port))
        {
            location = isInput (port) ? audioInputs[audioIn++].data() : audioOutputs[audioOut++].data();
        }
        else
        {
            // Control outputs, and the inputs of a descriptor with no range hints, stay at zero.
            if (isInput (port) && descriptor.PortRangeHints != nullptr)
                controlValues[index] = defaultValueOf (descriptor.PortRangeHints[index], sampleRate);

            location = &controlValues[index];
        }

        descriptor.connect_port (instance, index, location);
    }

    return {};
}

LadspaPlugin::~LadspaPlugin()
{
    if (instance == nullptr)
        return;

    // cleanup was checked non-null in create, so only deactivate needs testing; the destructor
    // body runs before members are released, so the library can close only after cleanup.
    if (active && descriptor.deactivate != nullptr)
        descriptor.deactivate (instance);

    descriptor.cleanup (instance);
}

// frames is widened to unsigned long and must not exceed the block size the audio buffers were
// sized for.
void LadspaPlugin::run (std::uint32_t frames) noexcept { descriptor.run (instance, frames); }
