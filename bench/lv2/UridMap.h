#pragma once

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

/** The host's URI <-> integer map (urid:map and urid:unmap): URIDs count up from 1 in the
    order URIs are first seen. Plug-ins may call it from more than one thread, so it locks.
*/
class UridMap
{
public:
    UridMap();

    UridMap (const UridMap&) = delete;
    UridMap& operator= (const UridMap&) = delete;

    LV2_URID map (const char* uri);
    const char* unmap (LV2_URID urid) const;

    const LV2_Feature* mapFeature() const noexcept { return &mapFeatureData; }
    const LV2_Feature* unmapFeature() const noexcept { return &unmapFeatureData; }

private:
    static LV2_URID mapCallback (LV2_URID_Map_Handle handle, const char* uri);
    static const char* unmapCallback (LV2_URID_Unmap_Handle handle, LV2_URID urid);

    mutable std::mutex lock;
    std::unordered_map<std::string, LV2_URID> ids;
    std::deque<std::string> uris; // index = URID - 1; a deque keeps each string in place

    LV2_URID_Map mapData;
    LV2_URID_Unmap unmapData;
    LV2_Feature mapFeatureData;
    LV2_Feature unmapFeatureData;
};
