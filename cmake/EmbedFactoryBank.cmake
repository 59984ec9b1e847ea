# Writes a C++ source holding the factory presets (every .dqmp below SOURCE_FOLDER) as byte arrays,
# for "Restore Factory Presets": a per-user install has no factory folder to copy from.
# Run with: cmake -DSOURCE_FOLDER=<resources/presets> -DOUTPUT=<file.cpp> -P EmbedFactoryBank.cmake

file (GLOB_RECURSE presets RELATIVE "${SOURCE_FOLDER}" "${SOURCE_FOLDER}/*.dqmp")
list (SORT presets)

set (arrays "")
set (entries "")
set (index 0)

foreach (preset IN LISTS presets)
    file (READ "${SOURCE_FOLDER}/${preset}" hex HEX)
    string (REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string (REPLACE "\\" "\\\\" name "${preset}")
    string (REPLACE "\"" "\\\"" name "${name}")
    string (APPEND arrays "const unsigned char preset${index}[] = { ${bytes} };\n")
    string (APPEND entries "    FactoryBankEntry { \"${name}\", { preset${index}, sizeof (preset${index}) } },\n")
    math (EXPR index "${index} + 1")
endforeach()

set (text "// Written by cmake/EmbedFactoryBank.cmake from resources/presets: edit those, not this.
#include \"engine/storage/FactoryBank.h\"

#include <array>

namespace
{
${arrays}} // namespace

namespace vantiro::presets
{
std::span<const FactoryBankEntry> factoryBank() noexcept
{
    static const std::array<FactoryBankEntry, ${index}> bank {
${entries}    };
    return bank;
}
} // namespace vantiro::presets
")

file (WRITE "${OUTPUT}.new" "${text}")
file (COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file (REMOVE "${OUTPUT}.new")
