// The VST2 bank-chunk header that the VST3 wrapper writes in front of our state (and reads back)
// so that a VST3 host can take over projects saved with the VST2 build.
//
// Layout, all fields big-endian 32-bit: magic "CcnK", byte size of what follows, "FBCh",
// format version, the plug-in's unique ID, its version code, program count, 128 reserved bytes,
// then the chunk size and the chunk itself. The chunk starts 160 bytes into the header.
//
// This file is included inside a namespace by the wrapper, so it uses built-in types only.
#pragma once

struct fxBank
{
    int chunkMagic;
    int byteSize;
    int fxMagic;
    int version;
    int fxID;
    int fxVersion;
    int numPrograms;
    char future[128];

    union
    {
        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};

static_assert (sizeof (int) == 4, "the bank header is made of 32-bit fields");
