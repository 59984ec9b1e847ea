#pragma once

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

/** The least an LV2 host offers: a URID map, bounded block lengths and the maximum block length,
    and a store of state values to answer a restore call with. */
class MinimalLv2Host
{
public:
    /** announcedBlockLength: the maximum block length the host offers as an option. */
    explicit MinimalLv2Host (int32_t announcedBlockLength = maxBlockLength);

    MinimalLv2Host (const MinimalLv2Host&) = delete;
    MinimalLv2Host& operator= (const MinimalLv2Host&) = delete;

    LV2_URID urid (const char* uri);

    const LV2_Feature* const* features() const noexcept { return featureList.data(); }

    /** The values a restore call is answered with, by key: the bytes and their type. */
    std::map<LV2_URID, std::pair<std::string, LV2_URID>> stored;

    static const void* retrieve (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags);
    static LV2_State_Status store (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t flags);

    static constexpr int32_t maxBlockLength = 512;

private:
    std::map<std::string, LV2_URID> urids;
    LV2_URID_Map map {};
    int32_t blockLength = maxBlockLength;
    std::array<LV2_Options_Option, 2> options {};
    LV2_Feature mapFeature { LV2_URID__map, &map };
    LV2_Feature boundedFeature;
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options.data() };
    std::array<const LV2_Feature*, 4> featureList { &mapFeature, &boundedFeature, &optionsFeature, nullptr };
};
