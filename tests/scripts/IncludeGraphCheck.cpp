// Checks the include graph of src/: every folder has one rank and includes only its own folder
// and folders of a lower rank, and no two units (a header with its source) include each other,
// however long the way round. Prints every problem it finds and exits 1 when there is one.
// Usage: include-graph-check <checkout>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Lower ranks are below: the audio code at the bottom, the plug-in formats on top. Folders of
// the same rank are side by side and may not include each other.
const std::map<std::string, int> folderRanks {
    { "dsp", 0 },     { "engine/model", 1 }, { "engine/audio", 2 }, { "engine/storage", 2 }, { "core", 3 },
    { "gui/kit", 4 }, { "presets", 5 },      { "gui", 6 },          { "wrappers", 7 },
};

// A platform folder holds one system's side of its parent folder's seam: it belongs to the parent.
std::string folderOf (const fs::path& folder) { return folder.filename() == "platform" ? folder.parent_path().generic_string() : folder.generic_string(); }

std::string folderOfFile (const fs::path& relativeFile) { return folderOf (relativeFile.parent_path()); }

std::string unitOf (const fs::path& relativeFile)
{
    auto unit = relativeFile;
    unit.replace_extension();
    return unit.generic_string();
}

bool isSource (const fs::path& file)
{
    const auto extension = file.extension();
    return extension == ".h" || extension == ".cpp";
}

std::vector<std::string> quotedIncludes (const fs::path& file)
{
    static const std::regex includeLine (R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> includes;
    std::ifstream stream (file);

    for (std::string line; std::getline (stream, line);)
        if (std::smatch match; std::regex_search (line, match, includeLine))
            includes.push_back (match[1].str());

    return includes;
}

// As the compiler looks: beside the including file first, then from src/.
std::optional<fs::path> resolveInclude (const fs::path& sourceRoot, const fs::path& includingFile, const std::string& included)
{
    for (const auto& candidate : { includingFile.parent_path() / included, sourceRoot / included })
        if (fs::is_regular_file (candidate))
            return fs::relative (fs::weakly_canonical (candidate), sourceRoot);

    return std::nullopt; // generated or outside src/ (JUCE, the C library): not ours to rank
}

struct Graph
{
    std::map<std::string, std::set<std::string>> unitEdges;
    std::vector<std::string> problems;
};

void checkRanks (const fs::path& relativeFile, const fs::path& relativeIncluded, Graph& graph)
{
    const auto from = folderOfFile (relativeFile);
    const auto to = folderOfFile (relativeIncluded);

    if (from == to)
        return;

    const auto fromRank = folderRanks.find (from);
    const auto toRank = folderRanks.find (to);

    if (fromRank == folderRanks.end() || toRank == folderRanks.end())
        return; // reported once per folder as having no rank

    if (toRank->second >= fromRank->second)
        graph.problems.push_back ("src/" + relativeFile.generic_string() + " includes " + relativeIncluded.generic_string() + ": " + to + " is not below " +
                                  from);
}

Graph readGraph (const fs::path& sourceRoot)
{
    Graph graph;
    std::set<std::string> unrankedFolders;

    for (const auto& entry : fs::recursive_directory_iterator (sourceRoot))
    {
        if (! entry.is_regular_file() || ! isSource (entry.path()))
            continue;

        const auto relativeFile = fs::relative (entry.path(), sourceRoot);

        if (const auto folder = folderOfFile (relativeFile); ! folderRanks.contains (folder) && unrankedFolders.insert (folder).second)
            graph.problems.push_back ("src/" + folder + " has no rank: place it in the table of this check");

        for (const auto& included : quotedIncludes (entry.path()))
        {
            const auto resolved = resolveInclude (sourceRoot, entry.path(), included);

            if (! resolved)
                continue;

            checkRanks (relativeFile, *resolved, graph);

            if (unitOf (*resolved) != unitOf (relativeFile))
                graph.unitEdges[unitOf (relativeFile)].insert (unitOf (*resolved));
        }
    }

    return graph;
}

// Depth-first search; a unit met again while still on the path closes a loop.
void findLoops (const std::string& unit, Graph& graph, std::map<std::string, int>& state, std::vector<std::string>& path)
{
    enum
    {
        unvisited,
        onPath,
        done
    };

    state[unit] = onPath;
    path.push_back (unit);

    for (const auto& next : graph.unitEdges[unit])
    {
        if (state[next] == onPath)
        {
            std::string loop;

            for (auto it = std::find (path.begin(), path.end(), next); it != path.end(); ++it)
                loop += *it + " -> ";

            graph.problems.push_back ("include loop: " + loop + next);
        }
        else if (state[next] == unvisited)
        {
            findLoops (next, graph, state, path);
        }
    }

    path.pop_back();
    state[unit] = done;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: include-graph-check <checkout>\n";
        return 2;
    }

    const auto sourceRoot = fs::path (argv[1]) / "src";
    auto graph = readGraph (sourceRoot);

    std::map<std::string, int> state;
    std::vector<std::string> path;
    std::vector<std::string> units;

    for (const auto& [unit, edges] : graph.unitEdges)
        units.push_back (unit);

    for (const auto& unit : units)
        if (state[unit] == 0)
            findLoops (unit, graph, state, path);

    for (const auto& problem : graph.problems)
        std::cout << problem << '\n';

    return graph.problems.empty() ? 0 : 1;
}
