/*
 * Builds the LV2 feature and option lists this host passes to instantiate, with every option
 * pointing at the block length and sample rate held as members, and states which required feature
 * URIs those lists cover.
 */
#include "HostFeatures.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>

namespace
{
LV2_Options_Option makeOption (UridMap& uridMap, const char* key, const char* type, std::uint32_t size, const void* value)
{
    // Fields in LV2_Options_Option order: instance context, no subject, mapped key, value size,
    // mapped value type, value pointer.
    return { LV2_OPTIONS_INSTANCE, 0, uridMap.map (key), size, uridMap.map (type), value };
}
} // namespace

HostFeatures::HostFeatures (UridMap& uridMap, int blockSize, double sampleRate)
    : blockLength (static_cast<std::int32_t> (blockSize)),
      rate (static_cast<float> (sampleRate)),
      optionsFeature { LV2_OPTIONS__options, options.data() },
      boundedBlockFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr },
      hardRealTimeFeature { LV2_CORE__hardRTCapable, nullptr }
{
    // A host running at a fixed block size: every run call gets exactly blockLength frames.
    const auto intSize = static_cast<std::uint32_t> (sizeof (blockLength));
    // The values point at members, so this object must outlive the instance, and copying is
    // deleted.
    options = { makeOption (uridMap, LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, intSize, &blockLength),
                makeOption (uridMap, LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, intSize, &blockLength),
                makeOption (uridMap, LV2_BUF_SIZE__nominalBlockLength, LV2_ATOM__Int, intSize, &blockLength),
                makeOption (uridMap, LV2_PARAMETERS__sampleRate, LV2_ATOM__Float, sizeof (rate), &rate),
                LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };

    // Both the options array and this list end in a null or zeroed entry, as LV2 requires.
    featureList = { uridMap.mapFeature(), uridMap.unmapFeature(), &optionsFeature, &boundedBlockFeature, &hardRealTimeFeature, nullptr };
}

// Must name exactly the URIs placed in featureList.
bool HostFeatures::supports (std::string_view featureUri) noexcept
{
    return featureUri == LV2_URID__map || featureUri == LV2_URID__unmap || featureUri == LV2_OPTIONS__options ||
           featureUri == LV2_BUF_SIZE__boundedBlockLength || featureUri == LV2_CORE__hardRTCapable;
}
