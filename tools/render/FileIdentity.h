#pragma once

#include <cstdint>

/** Which file a path or an open file leads to, whatever links or folders it went through: two
    names are the same file exactly when their identities are (device and inode on POSIX
    systems, volume serial number and file index on Windows). */
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator== (const FileIdentity& other) const noexcept { return device == other.device && inode == other.inode; }
    bool operator!= (const FileIdentity& other) const noexcept { return ! operator== (other); }
};
