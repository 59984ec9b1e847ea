#pragma once

#include <lilv/lilv.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/** Lilv's world with every bundle on the LV2 path loaded, our freshly built bundle's folder
    searched first, and the URI nodes the host needs to classify ports.
*/
class PluginWorld
{
public:
    /** ourBundle may be empty (then only the LV2 path is searched). */
    explicit PluginWorld (const std::filesystem::path& ourBundle);
    ~PluginWorld();

    PluginWorld (const PluginWorld&) = delete;
    PluginWorld& operator= (const PluginWorld&) = delete;

    /** The plug-in with this URI, or nullptr if no loaded bundle describes it. */
    const LilvPlugin* find (const std::string& uri) const;

    /** Makes sure the plug-in with this URI is the one in this bundle (an installed copy of
        the same plug-in elsewhere on the path is unloaded in its favour). Returns a message
        if that failed, or an empty string.
    */
    std::string preferBundle (const std::string& uri, const std::filesystem::path& bundle);

    /** URIs of every plug-in whose name contains one of the words (case-insensitive). */
    std::vector<std::string> urisWithNameContaining (std::initializer_list<std::string_view> words) const;

    static std::string nameOf (const LilvPlugin* plugin);
    static std::filesystem::path bundleFolderOf (const LilvPlugin* plugin);

    LilvNode* uri (const char* text) const { return lilv_new_uri (world, text); }

    struct Classes
    {
        LilvNode* audioPort;
        LilvNode* controlPort;
        LilvNode* cvPort;
        LilvNode* atomPort;
        LilvNode* inputPort;
        LilvNode* outputPort;
        LilvNode* connectionOptional;
        LilvNode* minimumSize;
    };

    const Classes& classes() const noexcept { return nodes; }

private:
    LilvWorld* world;
    Classes nodes;
};
