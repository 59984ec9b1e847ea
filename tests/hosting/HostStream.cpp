/*
 * Serves a fixed block of bytes to a plug-in as a read-only VST3 stream whose answer to a size
 * query can be chosen. The constructor keeps its own MemoryBlock of the contents and an optional
 * size to report; queryInterface offers ISizeableStream only when that size is set, and
 * getStreamSize hands it back unchanged, whether it matches the bytes or not. read and seek share
 * one position, kept between zero and the byte count, so reading past the end yields zero bytes
 * with kResultOk rather than an error.
 */
#include "HostStream.h"

#include <cstring>

HostStream::HostStream (const juce::MemoryBlock& contents, std::optional<Steinberg::int64> sizeToReport)
    : bytes (contents),
      reportedSize (sizeToReport)
{
}

Steinberg::tresult PLUGIN_API HostStream::queryInterface (const Steinberg::TUID iid, void** object)
{
    using Steinberg::FUnknownPrivate::iidEqual;

    if (iidEqual (iid, Steinberg::IBStream::iid) || iidEqual (iid, Steinberg::FUnknown::iid))
    {
        *object = static_cast<Steinberg::IBStream*> (this);
        return Steinberg::kResultOk;
    }

    // With no size to report the stream is a plain IBStream, so getStreamSize is reachable only
    // while reportedSize holds a value.
    if (reportedSize.has_value() && iidEqual (iid, Steinberg::ISizeableStream::iid))
    {
        *object = static_cast<Steinberg::ISizeableStream*> (this);
        return Steinberg::kResultOk;
    }

    *object = nullptr;
    return Steinberg::kNoInterface;
}

Steinberg::tresult PLUGIN_API HostStream::read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead)
{
    // For example, with 10 bytes, position 8 and 5 requested, count is 2; at the end, or for a
    // negative request, count is 0.
    const auto count = (Steinberg::int32) juce::jlimit ((Steinberg::int64) 0, (Steinberg::int64) bytes.getSize() - position, (Steinberg::int64) numBytes);
    if (count > 0)
        std::memcpy (buffer, static_cast<const char*> (bytes.getData()) + position, (size_t) count);
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = count;
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API HostStream::seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result)
{
    // Any mode other than set or current is taken as relative to the end.
    const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (Steinberg::int64) bytes.getSize();
    // Seeking to -5 from the start lands on 0; seeking 100 past the end of a 40-byte block lands
    // on 40.
    position = juce::jlimit ((Steinberg::int64) 0, (Steinberg::int64) bytes.getSize(), base + pos);
    if (result != nullptr)
        *result = position;
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API HostStream::tell (Steinberg::int64* pos)
{
    *pos = position;
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API HostStream::getStreamSize (Steinberg::int64& size)
{
    size = *reportedSize;
    return Steinberg::kResultOk;
}
