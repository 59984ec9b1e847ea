/*
 * Writes the factory presets as an LV2 presets bundle of two Turtle files. manifest() lists each
 * preset as a pset:Preset and points hosts to presets.ttl for the rest. presetsFile() gives each
 * preset its label, an optional bank and its state, then declares one pset:Bank per distinct
 * folder. Both files take their subjects from presetUri, so each preset is named the same way in
 * both. writeBundle makes the folder, then writes manifest.ttl and presets.ttl in that order,
 * stopping at the first failure.
 */
#include "Lv2PresetBundle.h"

#include <set>

namespace lv2presets
{
namespace
{
// The plug-in's URI, and the state property the toolkit's LV2 wrapper keeps its state under
// (the plug-in's URI, ":" and "StateString"; the value is an atom:String).
const juce::String pluginUri = "urn:dravon:VantiroQM5217";
const juce::String stateProperty = pluginUri + ":StateString";

const char* const prefixes = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                             "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n";

/** "Classic Amp" → "classic-amp": URIs hold no spaces, and names may change their case freely. */
juce::String slug (const juce::String& text)
{
    juce::String result;

    // Each character is lowercased, and each one that is not a letter or digit becomes one "-", so
    // "Classic  Amp!" gives "classic--amp-". Names that differ only in case or punctuation share a
    // slug.
    for (const auto character : text.toLowerCase())
        result << (juce::CharacterFunctions::isLetterOrDigit (character) ? juce::String::charToString (character) : juce::String ("-"));

    return result;
}

juce::String bankUri (const juce::String& folder) { return pluginUri + ":factory-bank:" + slug (folder); }

// Backslashes are doubled before quotes are escaped, so the backslash added before a quote is not
// doubled again: a"b becomes "a\"b".
juce::String quoted (const juce::String& text) { return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\""; }

juce::String manifest (const std::vector<FactoryPreset>& presets)
{
    juce::String text (prefixes);

    for (const auto& preset : presets)
        text << "<" << presetUri (preset) << ">\n"
             << "\ta pset:Preset ;\n"
             << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
             << "\trdfs:seeAlso <presets.ttl> .\n\n";

    return text;
}

juce::String presetsFile (const std::vector<FactoryPreset>& presets)
{
    juce::String text (prefixes);
    // The set keeps each folder once and sorted, so each bank is declared once, in sorted order,
    // whatever order the presets come in.
    std::set<juce::String> folders;

    for (const auto& preset : presets)
    {
        text << "<" << presetUri (preset) << ">\n"
             << "\ta pset:Preset ;\n"
             << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
             << "\trdfs:label " << quoted (preset.name) << " ;\n";

        // A preset with no folder gets no pset:bank line and adds no bank.
        if (preset.folder.isNotEmpty())
        {
            text << "\tpset:bank <" << bankUri (preset.folder) << "> ;\n";
            folders.insert (preset.folder);
        }

        text << "\tstate:state [\n"
             << "\t\t<" << stateProperty << "> " << quoted (preset.state.toBase64Encoding()) << "\n"
             << "\t] .\n\n";
    }

    for (const auto& folder : folders)
        text << "<" << bankUri (folder) << ">\n"
             << "\ta pset:Bank ;\n"
             << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
             << "\trdfs:label " << quoted (folder) << " .\n\n";

    return text;
}
} // namespace

juce::String presetUri (const FactoryPreset& preset)
{
    // Worked case: folder "Clean Tones" and name "Glass" give the path "clean-tones/glass". With
    // no folder the path is just "glass".
    const auto path = preset.folder.isEmpty() ? slug (preset.name) : slug (preset.folder) + "/" + slug (preset.name);
    return pluginUri + ":factory:" + path;
}

bool writeBundle (const std::vector<FactoryPreset>& presets, const juce::File& bundle)
{
    // The && chain stops at the first step that fails, so presets.ttl is not written if the
    // directory or manifest.ttl fails.
    return bundle.createDirectory().wasOk() && bundle.getChildFile ("manifest.ttl").replaceWithText (manifest (presets), false, false, "\n") &&
           bundle.getChildFile ("presets.ttl").replaceWithText (presetsFile (presets), false, false, "\n");
}
} // namespace lv2presets
