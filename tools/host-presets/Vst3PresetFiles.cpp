/*
 * Writes the factory presets as .vstpreset files. componentClassOf loads the built module with
 * dlopen and runs its entry point. It then searches the module's factory for the first
 * audio-effect class and copies that class's 16-byte ID. writeFiles needs that ID. For each preset
 * it wraps the state as component state under that class ID with the SDK's PresetFile::savePreset,
 * then writes the result to the path fileFor gives. It stops at the first preset that fails, so
 * files written before that one stay on disk.
 */
#include "Vst3PresetFiles.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/vstpresetfile.h>

#include <cstring>
#include <dlfcn.h>

namespace vst3presets
{
namespace
{
using ModuleEntryFunction = bool (*) (void*);
using FactoryFunction = Steinberg::IPluginFactory* (*) ();

std::optional<ClassId> audioComponentOf (Steinberg::IPluginFactory& factory)
{
    // The first class whose category matches kVstAudioEffectClass wins. Classes of other
    // categories, and indexes whose getClassInfo fails, are skipped.
    for (Steinberg::int32 i = 0; i < factory.countClasses(); ++i)
    {
        Steinberg::PClassInfo info {};

        if (factory.getClassInfo (i, &info) == Steinberg::kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            ClassId id {};
            // info.cid is a 16-byte TUID, the same size as ClassId, so the whole ID is copied byte
            // for byte.
            std::memcpy (id.data(), info.cid, id.size());
            return id;
        }
    }

    return std::nullopt;
}
} // namespace

std::optional<ClassId> componentClassOf (const juce::File& moduleBinary, juce::String& whyNot)
{
    // The module stays loaded until the program ends: the toolkit's modules are not made to be
    // unloaded and loaded again in one process.
    auto* module = ::dlopen (moduleBinary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

    if (module == nullptr)
    {
        whyNot = "cannot load the VST3 module: " + juce::String (juce::CharPointer_UTF8 (::dlerror()));
        return std::nullopt;
    }

    const auto entry = reinterpret_cast<ModuleEntryFunction> (::dlsym (module, "ModuleEntry"));
    const auto factoryOf = reinterpret_cast<FactoryFunction> (::dlsym (module, "GetPluginFactory"));

    // Thanks to short-circuiting, the entry point runs only when both symbols were found. A false
    // return from it is treated like a missing symbol.
    if (entry == nullptr || factoryOf == nullptr || ! entry (module))
    {
        whyNot = "the VST3 module has no working entry point";
        return std::nullopt;
    }

    std::optional<ClassId> id;

    if (auto* factory = factoryOf())
    {
        id = audioComponentOf (*factory);
        // The factory is released once the ID has been read, and before ModuleExit is called.
        factory->release();
    }

    // ModuleExit is optional. It is called only if the module exports it.
    if (const auto exit = reinterpret_cast<bool (*)()> (::dlsym (module, "ModuleExit")))
        exit();

    if (! id)
        whyNot = "the VST3 module offers no audio component";

    return id;
}

juce::File fileFor (const FactoryPreset& preset, const juce::File& root)
{
    auto folder = root.getChildFile ("Dravon").getChildFile ("Vantiro QM5217");

    // A preset with no folder is written directly under the fixed vendor and plug-in folders. The
    // preset name is used unchanged as the file name.
    if (preset.folder.isNotEmpty())
        folder = folder.getChildFile (preset.folder);

    return folder.getChildFile (preset.name + ".vstpreset");
}

bool writeFiles (const std::vector<FactoryPreset>& presets, const ClassId& component, const juce::File& root, juce::String& whyNot)
{
    Steinberg::TUID tuid {};
    std::memcpy (tuid, component.data(), component.size());
    const auto classId = Steinberg::FUID::fromTUID (tuid);

    for (const auto& preset : presets)
    {
        auto state = preset.state; // the stream below reads from a block it may not own
        Steinberg::MemoryStream componentState (state.getData(), (Steinberg::TSize) state.getSize());
        Steinberg::MemoryStream file;

        const auto target = fileFor (preset, root);

        // The whole file is built in memory first. Only then is the parent folder made and the
        // file replaced. Whichever of the three steps fails, the reason names the target path.
        if (! Steinberg::Vst::PresetFile::savePreset (&file, classId, &componentState) || ! target.getParentDirectory().createDirectory().wasOk() ||
            ! target.replaceWithData (file.getData(), (size_t) file.getSize()))
        {
            whyNot = "cannot write " + target.getFullPathName();
            return false;
        }
    }

    return true;
}
} // namespace vst3presets
