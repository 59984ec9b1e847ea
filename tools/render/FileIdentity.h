#pragma once

#include <sys/stat.h>
#include <sys/types.h>

/** Which file a path or descriptor leads to, whatever links or folders it went through: two
    names are the same file exactly when their device and inode are. */
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;

    static FileIdentity of (const struct stat& info) noexcept { return { info.st_dev, info.st_ino }; }

    bool operator== (const FileIdentity& other) const noexcept { return device == other.device && inode == other.inode; }
    bool operator!= (const FileIdentity& other) const noexcept { return ! operator== (other); }
};
