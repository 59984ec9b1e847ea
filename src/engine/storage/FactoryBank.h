#pragma once

#include <span>
#include <string_view>

namespace vantiro::presets
{
/** One factory preset as the plug-in carries it: its path below the preset folder ('/' between
    folders, with ".dqmp") and the file's bytes. */
struct FactoryBankEntry
{
    std::string_view path;
    std::span<const unsigned char> bytes;
};

/** The factory presets compiled into the plug-in (resources/presets at build time), in the order
    of their paths. */
std::span<const FactoryBankEntry> factoryBank() noexcept;
} // namespace vantiro::presets
