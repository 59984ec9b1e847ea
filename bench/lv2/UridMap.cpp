/*
 * Keeps the URI–integer table behind the LV2 urid:map and urid:unmap features: the constructor
 * points each feature's handle at this object, and the static callbacks cast that handle back to
 * call map or unmap, both under the shared lock.
 */
#include "UridMap.h"

UridMap::UridMap()
    : mapData { this, &UridMap::mapCallback },
      unmapData { this, &UridMap::unmapCallback },
      mapFeatureData { LV2_URID__map, &mapData },
      unmapFeatureData { LV2_URID__unmap, &unmapData }
{
}

LV2_URID UridMap::map (const char* uri)
{
    if (uri == nullptr)
        return 0;

    const std::scoped_lock guard (lock);

    if (const auto found = ids.find (uri); found != ids.end())
        return found->second;

    uris.emplace_back (uri);
    // Taken after the append, so the first URI gets 1 and 0 stays free for the null case above.
    const auto urid = static_cast<LV2_URID> (uris.size());
    ids.emplace (uris.back(), urid);
    return urid;
}

const char* UridMap::unmap (LV2_URID urid) const
{
    const std::scoped_lock guard (lock);

    if (urid == 0 || urid > uris.size())
        return nullptr;

    return uris[urid - 1].c_str();
}

LV2_URID UridMap::mapCallback (LV2_URID_Map_Handle handle, const char* uri) { return static_cast<UridMap*> (handle)->map (uri); }

const char* UridMap::unmapCallback (LV2_URID_Unmap_Handle handle, LV2_URID urid) { return static_cast<const UridMap*> (handle)->unmap (urid); }
