/*
 * Owns a lilv world whose search path lists our bundle's parent folder first, then the folders of
 * LV2_PATH or lilv's default. Folders that hold another bundle under our bundle's name are left
 * out of that path. The constructor sets the path option before loading all bundles, then creates
 * the port-class nodes that the destructor frees. preferBundle runs after construction: when
 * another copy of the plug-in won, it unloads that bundle, loads ours explicitly and checks where
 * the plug-in now comes from. Nodes this code creates are held in NodePtr and freed when it goes
 * out of scope, while plug-ins and the nodes they return belong to the world.
 */
#include "PluginWorld.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/resize-port/resize-port.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct NodeDeleter
{
    void operator() (LilvNode* node) const noexcept { lilv_node_free (node); }
};

using NodePtr = std::unique_ptr<LilvNode, NodeDeleter>;

std::string lowerCase (std::string text)
{
    std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
    return text;
}

// lilv allocates the returned path, which must be released with lilv_free. The result is empty
// when the URI is not a file URI.
fs::path pathOfFileUri (const char* uri)
{
    char* path = lilv_file_uri_parse (uri, nullptr);

    if (path == nullptr)
        return {};

    fs::path result (path);
    lilv_free (path);
    return result;
}

bool sameFolder (const fs::path& a, const fs::path& b)
{
    std::error_code error;
    // Compares filesystem identity, so different spellings of one folder match. An error, such as
    // a missing path, yields false.
    return fs::equivalent (a, b, error);
}
/** The folders of a search path, with a leading ~ expanded. */
std::vector<fs::path> splitPath (const std::string& searchPath)
{
    std::vector<fs::path> folders;
    const char* home = std::getenv ("HOME");
    size_t start = 0;

    // The <= lets the segment after the last colon be processed. find then returns npos, which min
    // clamps to the end of the string.
    while (start <= searchPath.size())
    {
        const auto end = std::min (searchPath.find (':', start), searchPath.size());
        auto folder = searchPath.substr (start, end - start);

        // Only a leading ~ is replaced. For example, with HOME=/home/u, "~/.lv2::/usr/lib/lv2"
        // gives /home/u/.lv2 and /usr/lib/lv2, with the empty entry dropped.
        if (! folder.empty() && folder[0] == '~' && home != nullptr)
            folder.replace (0, 1, home);

        if (! folder.empty())
            folders.emplace_back (folder);

        start = end + 1;
    }

    return folders;
}

bool holdsAnotherCopy (const fs::path& folder, const fs::path& ourBundle)
{
    std::error_code error;
    const auto copy = folder / ourBundle.filename();
    // Our bundle itself, found through its parent folder lying on the path, does not count as
    // another copy. If equivalent fails, the folder is treated as holding one.
    return fs::exists (copy, error) && ! fs::equivalent (copy, ourBundle, error);
}
} // namespace

PluginWorld::PluginWorld (const fs::path& ourBundle)
    : world (lilv_world_new())
{
    // lilv's own default when LV2_PATH is unset.
    const char* environmentPath = std::getenv ("LV2_PATH");
    const std::string defaultPath = environmentPath != nullptr ? environmentPath : "~/.lv2:/usr/local/lib/lv2:/usr/lib/lv2";
    // Our bundle's parent comes first, so every bundle beside ours in that folder is loaded too.
    std::string searchPath = ourBundle.empty() ? std::string {} : ourBundle.parent_path().string();

    // A folder holding another copy of our plug-in (an installed one, say) stays out: lilv would
    // open that copy's library whichever bundle is preferred afterwards.
    for (auto folder : splitPath (defaultPath))
    {
        if (! ourBundle.empty() && holdsAnotherCopy (folder, ourBundle))
            continue;

        if (! searchPath.empty())
            searchPath += ':';

        searchPath += folder.string();
    }

    const NodePtr pathNode (lilv_new_string (world, searchPath.c_str()));
    // Must be set before lilv_world_load_all, which reads the path.
    lilv_world_set_option (world, LILV_OPTION_LV2_PATH, pathNode.get());
    lilv_world_load_all (world);

    // Created once and freed in the destructor. The list there names the same eight fields.
    nodes = { uri (LV2_CORE__AudioPort),          uri (LV2_CORE__ControlPort),       uri (LV2_CORE__CVPort),
              uri (LV2_ATOM__AtomPort),           uri (LV2_CORE__InputPort),         uri (LV2_CORE__OutputPort),
              uri (LV2_CORE__connectionOptional), uri (LV2_RESIZE_PORT__minimumSize) };
}

PluginWorld::~PluginWorld()
{
    for (auto* node :
         { nodes.audioPort, nodes.controlPort, nodes.cvPort, nodes.atomPort, nodes.inputPort, nodes.outputPort, nodes.connectionOptional, nodes.minimumSize })
        lilv_node_free (node);

    lilv_world_free (world);
}

const LilvPlugin* PluginWorld::find (const std::string& pluginUri) const
{
    // The temporary URI node is freed on return, while the plug-in found belongs to the world.
    const NodePtr node (uri (pluginUri.c_str()));
    return lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), node.get());
}

std::string PluginWorld::preferBundle (const std::string& pluginUri, const fs::path& bundle)
{
    if (const auto* loaded = find (pluginUri); loaded != nullptr)
    {
        if (sameFolder (bundleFolderOf (loaded), bundle))
            return {};

        // Another copy (an installed one, say) won: unload it and load ours explicitly.
        const NodePtr otherBundle (lilv_node_duplicate (lilv_plugin_get_bundle_uri (loaded)));
        lilv_world_unload_bundle (world, otherBundle.get());
    }

    // Bundle URIs name folders and end in a slash.
    const auto folder = bundle.string() + "/";
    const NodePtr bundleUri (lilv_new_file_uri (world, nullptr, folder.c_str()));
    lilv_world_load_bundle (world, bundleUri.get());

    const auto* loaded = find (pluginUri);

    if (loaded == nullptr)
        return "no plug-in <" + pluginUri + "> in " + bundle.string();

    // Catches the case where another copy still provides the URI after ours was loaded.
    if (! sameFolder (bundleFolderOf (loaded), bundle))
        return "<" + pluginUri + "> is loaded from " + bundleFolderOf (loaded).string() + ", not from " + bundle.string();

    return {};
}

std::vector<std::string> PluginWorld::urisWithNameContaining (std::initializer_list<std::string_view> words) const
{
    std::vector<std::string> found;
    const auto* plugins = lilv_world_get_all_plugins (world);

    LILV_FOREACH (plugins, i, plugins)
    {
        const auto* plugin = lilv_plugins_get (plugins, i);
        const auto name = lowerCase (nameOf (plugin));

        // Only the names are lowercased, so each word must already be in lower case to match.
        if (std::any_of (words.begin(), words.end(), [&name] (std::string_view word) { return name.find (word) != std::string::npos; }))
            found.emplace_back (lilv_node_as_uri (lilv_plugin_get_uri (plugin)));
    }

    return found;
}

std::string PluginWorld::nameOf (const LilvPlugin* plugin)
{
    const NodePtr name (lilv_plugin_get_name (plugin));
    // Falls back to the URI when the plug-in has no name.
    return name != nullptr ? lilv_node_as_string (name.get()) : lilv_node_as_uri (lilv_plugin_get_uri (plugin));
}

fs::path PluginWorld::bundleFolderOf (const LilvPlugin* plugin) { return pathOfFileUri (lilv_node_as_uri (lilv_plugin_get_bundle_uri (plugin))); }
