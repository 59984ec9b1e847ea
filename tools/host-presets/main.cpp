// vantiro-host-presets: writes the factory presets in the forms hosts list in their own preset
// browsers, at build time. Usage:
//   vantiro-host-presets FACTORY_FOLDER VST3_MODULE LV2_BUNDLE VST3_ROOT
// FACTORY_FOLDER holds the .dqmp bank, VST3_MODULE is the built plug-in's binary (its class ID
// goes into every .vstpreset), LV2_BUNDLE is the presets bundle to write, VST3_ROOT the folder
// that receives Dravon/Vantiro QM5217/....
#include "Lv2PresetBundle.h"
#include "Vst3PresetFiles.h"

#include <iostream>
#include <stdexcept>

namespace
{
int fail (const juce::String& why)
{
    std::cerr << "vantiro-host-presets: " << why << std::endl;
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 5)
        return fail ("usage: vantiro-host-presets FACTORY_FOLDER VST3_MODULE LV2_BUNDLE VST3_ROOT");

    const auto argument = [&] (int i) { return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[i])); };

    try
    {
        const auto presets = readFactoryPresets (argument (1));

        juce::String whyNot;
        const auto component = vst3presets::componentClassOf (argument (2), whyNot);

        if (! component)
            return fail (whyNot);

        // Both trees are written afresh, so a preset removed from the bank leaves no file behind.
        const auto lv2Bundle = argument (3);
        const auto vst3Root = argument (4);
        lv2Bundle.deleteRecursively();
        vst3Root.deleteRecursively();

        if (! lv2presets::writeBundle (presets, lv2Bundle))
            return fail ("cannot write " + lv2Bundle.getFullPathName());

        if (! vst3presets::writeFiles (presets, *component, vst3Root, whyNot))
            return fail (whyNot);

        std::cout << presets.size() << " factory presets written for LV2 and VST3 hosts" << std::endl;
        return 0;
    }
    catch (const std::runtime_error& problem)
    {
        return fail (problem.what());
    }
}
