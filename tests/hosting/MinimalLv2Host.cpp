/*
 * Gives an LV2 plug-in under test the features a host offers: a URI-to-URID map, the bounded block
 * length feature and a maximum block length option. It also provides static state callbacks that
 * fill and read back the public stored map by key. The option points at the blockLength member, so
 * the object must stay in place, which is why copying is deleted.
 */
#include "MinimalLv2Host.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

MinimalLv2Host::MinimalLv2Host (int32_t announcedBlockLength)
    : blockLength (announcedBlockLength),
      boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr }
{
    map.handle = this;
    map.map = [] (LV2_URID_Map_Handle handle, const char* uri) { return static_cast<MinimalLv2Host*> (handle)->urid (uri); };
    // Only the first of the two option slots is filled; the second stays zeroed and ends the
    // options list.
    options[0] = { LV2_OPTIONS_INSTANCE, 0, urid (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), urid (LV2_ATOM__Int), &blockLength };
}

LV2_URID MinimalLv2Host::urid (const char* uri)
{
    // Each new URI gets the next number counting from 1. emplace leaves an existing entry alone,
    // so mapping a URI again returns its first URID. For example, the first URI mapped gets 1, the
    // second gets 2, and 0 is never handed out.
    const auto [it, added] = urids.emplace (uri, (LV2_URID) urids.size() + 1);
    return it->second;
}

const void* MinimalLv2Host::retrieve (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
    auto& host = *static_cast<MinimalLv2Host*> (handle);
    const auto it = host.stored.find (key);
    if (it == host.stored.end())
        return nullptr;
    *size = it->second.first.size();
    *type = it->second.second;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return it->second.first.data();
}

LV2_State_Status MinimalLv2Host::store (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t)
{
    static_cast<MinimalLv2Host*> (handle)->stored[key] = { std::string (static_cast<const char*> (value), size), type };
    return LV2_STATE_SUCCESS;
}
