// libFuzzer entry: host state, current-program state and preset documents from anywhere.
#include "PatchFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    feedPatchInputOnSmallStack (data, size);
    return 0;
}
