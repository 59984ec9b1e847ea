#pragma once

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

/** A JACK client that plays a steady tone on its output and records its two inputs on request:
    the other end of the Standalone in the round-trip test. Its process call only copies. */
class JackTestClient
{
public:
    /** The tone: exactly 48 samples a period (1 kHz at 48 kHz), so it repeats bit for bit. */
    static constexpr int tonePeriod = 48;
    static constexpr float toneAmplitude = 0.5f;
    static const std::array<float, tonePeriod>& toneTable() noexcept;

    /** Opens a client called name on the default server (JACK_DEFAULT_SERVER), trying until the
        deadline since the server may still be starting; isOpen() tells whether it did. Each
        recording holds framesToRecord frames of both inputs. */
    JackTestClient (const std::string& name, std::size_t framesToRecord, std::chrono::steady_clock::time_point deadline);

    JackTestClient (const JackTestClient&) = delete;
    JackTestClient& operator= (const JackTestClient&) = delete;

    [[nodiscard]] bool isOpen() const noexcept { return client != nullptr; }
    [[nodiscard]] double sampleRate() const noexcept;

    /** The full names of this client's ports. */
    [[nodiscard]] std::string toneOutput() const;
    [[nodiscard]] std::string recordInput (int channel) const;

    [[nodiscard]] bool portExists (const std::string& port) const;
    [[nodiscard]] std::vector<std::string> connectionsOf (const std::string& port) const;
    [[nodiscard]] bool connect (const std::string& source, const std::string& destination) const;

    /** Records both inputs from the next block on; false when the frames did not arrive before
        the deadline. */
    bool record (std::chrono::steady_clock::time_point deadline);
    [[nodiscard]] const std::vector<float>& recorded (int channel) const noexcept { return recordings[(std::size_t) channel]; }

    /** The server's xruns since the client opened. */
    [[nodiscard]] int xruns() const noexcept { return xrunCount.load(); }

private:
    struct Closer
    {
        void operator() (jack_client_t* c) const noexcept { jack_client_close (c); }
    };

    static int process (jack_nframes_t frames, void* self) noexcept;
    static int countXrun (void* self) noexcept;
    void process (jack_nframes_t frames) noexcept;

    std::unique_ptr<jack_client_t, Closer> client;
    jack_port_t* tonePort = nullptr;
    std::array<jack_port_t*, 2> inputPorts {};

    std::size_t tonePosition = 0;
    std::array<std::vector<float>, 2> recordings;
    std::atomic<std::size_t> recordedFrames { 0 };
    std::atomic<bool> recording { false };
    std::atomic<int> xrunCount { 0 };
};
