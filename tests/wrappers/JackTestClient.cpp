/*
 * A JACK test client that plays a fixed tone table on one output and, on request, records both
 * inputs into preallocated buffers. The constructor builds the table and buffers and opens the
 * client, retrying until the deadline. It then registers three ports and the callbacks and
 * activates the client; any failure closes the client again. record on the test thread and process
 * on the JACK thread hand off through recording and recordedFrames.
 */
#include "JackTestClient.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

namespace
{
constexpr auto pollInterval = std::chrono::milliseconds (20);

// The port list from jack_port_get_all_connections is released with jack_free.
struct PortListFree
{
    void operator() (const char** ports) const noexcept { jack_free (ports); }
};
} // namespace

const std::array<float, JackTestClient::tonePeriod>& JackTestClient::toneTable() noexcept
{
    // A function-local static, built on the first call only.
    static const auto table = []
    {
        std::array<float, tonePeriod> samples {};
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = toneAmplitude * (float) std::sin (2.0 * std::numbers::pi * (double) i / tonePeriod);
        return samples;
    }();
    return table;
}

JackTestClient::JackTestClient (const std::string& name, std::size_t framesToRecord, std::chrono::steady_clock::time_point deadline)
{
    // Everything the process call touches exists before the client is activated.
    (void) toneTable();
    // Everything is allocated here, so the process call only copies into buffers that already
    // exist.
    for (auto& recordingOfChannel : recordings)
        recordingOfChannel.assign (framesToRecord, 0.0f);

    while (client == nullptr && std::chrono::steady_clock::now() < deadline)
    {
        jack_status_t status {};
        // JackNoStartServer means each attempt waits for a server that is already starting instead
        // of launching one.
        client.reset (jack_client_open (name.c_str(), JackNoStartServer, &status));
        if (client == nullptr)
            std::this_thread::sleep_for (pollInterval);
    }

    if (client == nullptr)
        return;

    tonePort = jack_port_register (client.get(), "tone", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    inputPorts[0] = jack_port_register (client.get(), "left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    inputPorts[1] = jack_port_register (client.get(), "right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    // Both callbacks are set before jack_activate, which is when the server starts calling them.
    jack_set_process_callback (client.get(), &JackTestClient::process, this);
    jack_set_xrun_callback (client.get(), &JackTestClient::countXrun, this);

    // A missing port or a failed activation closes the client through Closer, and isOpen() then
    // reports false.
    if (tonePort == nullptr || inputPorts[0] == nullptr || inputPorts[1] == nullptr || jack_activate (client.get()) != 0)
        client.reset();
}

// Returns 0 when the client is not open.
double JackTestClient::sampleRate() const noexcept { return client != nullptr ? (double) jack_get_sample_rate (client.get()) : 0.0; }

std::string JackTestClient::toneOutput() const { return jack_port_name (tonePort); }

std::string JackTestClient::recordInput (int channel) const { return jack_port_name (inputPorts[(std::size_t) channel]); }

bool JackTestClient::portExists (const std::string& port) const { return jack_port_by_name (client.get(), port.c_str()) != nullptr; }

std::vector<std::string> JackTestClient::connectionsOf (const std::string& port) const
{
    std::vector<std::string> names;
    const auto* handle = jack_port_by_name (client.get(), port.c_str());

    if (handle == nullptr)
        return names;

    const std::unique_ptr<const char*, PortListFree> connections { jack_port_get_all_connections (client.get(), handle) };

    // The list may be null when nothing is connected, and it ends at a null entry.
    for (auto* name = connections.get(); name != nullptr && *name != nullptr; ++name)
        names.emplace_back (*name);

    // Sorted, so the result compares equal to an expected list whatever order the server reports.
    std::sort (names.begin(), names.end());
    return names;
}

bool JackTestClient::connect (const std::string& source, const std::string& destination) const
{
    return jack_connect (client.get(), source.c_str(), destination.c_str()) == 0;
}

bool JackTestClient::record (std::chrono::steady_clock::time_point deadline)
{
    // The process call stops by itself once the buffers are full; after a recording that timed
    // out it is given a few blocks to see the stop before the count starts again.
    if (recording.exchange (false))
        std::this_thread::sleep_for (5 * pollInterval);

    // The count is reset before the flag is released, so a process call that sees the flag also
    // sees 0.
    recordedFrames.store (0, std::memory_order_relaxed);
    recording.store (true, std::memory_order_release);

    // The acquire pairs with process's release, so every counted sample is visible here.
    while (recordedFrames.load (std::memory_order_acquire) < recordings[0].size())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (pollInterval);
    }

    return true;
}

int JackTestClient::process (jack_nframes_t frames, void* self) noexcept
{
    // self is the this pointer registered in the constructor.
    static_cast<JackTestClient*> (self)->process (frames);
    return 0;
}

int JackTestClient::countXrun (void* self) noexcept
{
    ++static_cast<JackTestClient*> (self)->xrunCount;
    return 0;
}

void JackTestClient::process (jack_nframes_t frames) noexcept
{
    auto* tone = static_cast<float*> (jack_port_get_buffer (tonePort, frames));
    const auto& table = toneTable();

    for (jack_nframes_t i = 0; i < frames; ++i)
    {
        // The tone runs whether or not the client is recording, and its position carries over from
        // block to block, so the wave never breaks.
        tone[i] = table[tonePosition];
        tonePosition = (tonePosition + 1) % table.size();
    }

    if (! recording.load (std::memory_order_acquire))
        return;

    const auto start = recordedFrames.load (std::memory_order_relaxed);
    // Clamped to what is left: 24000 frames in 256-frame blocks fill 93 blocks (23808 frames), and
    // the 94th copies 192.
    const auto count = std::min<std::size_t> (frames, recordings[0].size() - start);

    for (std::size_t channel = 0; channel < recordings.size(); ++channel)
    {
        const auto* input = static_cast<const float*> (jack_port_get_buffer (inputPorts[channel], frames));
        std::copy_n (input, count, recordings[channel].begin() + (std::ptrdiff_t) start);
    }

    // Recording stops by itself once the buffers are full.
    if (start + count == recordings[0].size())
        recording.store (false, std::memory_order_relaxed);

    // Published after the copy, so a reader never counts samples that are not written yet.
    recordedFrames.store (start + count, std::memory_order_release);
}
