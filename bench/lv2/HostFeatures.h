#pragma once

#include "UridMap.h"

#include <lv2/options/options.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

/** The features this host gives an instance that runs at one fixed block size: urid:map and
    unmap, options (min, max and nominal block length, sample rate) and bounded block length.
*/
class HostFeatures
{
public:
    HostFeatures (UridMap& uridMap, int blockSize, double sampleRate);

    HostFeatures (const HostFeatures&) = delete;
    HostFeatures& operator= (const HostFeatures&) = delete;

    /** The null-terminated list to pass to instantiate. */
    const LV2_Feature* const* list() const noexcept { return featureList.data(); }

    /** True if a plug-in that requires this feature URI can run here. */
    static bool supports (std::string_view featureUri) noexcept;

private:
    std::int32_t blockLength;
    float rate;

    std::array<LV2_Options_Option, 5> options;
    LV2_Feature optionsFeature;
    LV2_Feature boundedBlockFeature;
    LV2_Feature hardRealTimeFeature;
    std::vector<const LV2_Feature*> featureList;
};
