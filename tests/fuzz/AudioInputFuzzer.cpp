// libFuzzer entry: the render tool's audio input (WAV, RF64, AIFF, FLAC) from anywhere.
#include "AudioInputFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    feedAudioInputOnSmallStack (data, size);
    return 0;
}
