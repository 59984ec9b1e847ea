#pragma once

#include "LfoMonitor.h"
#include "dsp/OndrelSineWave.h"
#include "dsp/OndrelSquareWave.h"
#include "dsp/OndrelTriangleWave.h"
#include "dsp/SongPosition.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/ProgramBank.h"

#include <array>
#include <optional>
#include <vector>

/** What the host told of its transport with a block. */
struct HostTime
{
    std::optional<float> bpm;
    /** The song position of the block's first sample in quarter notes, while the transport plays. */
    std::optional<double> songPosition;
};

/** The audio thread's side of the processor: the three tremolo modules kept current, the
    module of the selected type running over each block, the crossfade when the type changes,
    and the footswitch ramp between dry and processed.

    Everything here belongs to the audio thread (prepare and release run on the host's setup
    thread, which never overlaps processing). The settings come from the program bank's atomics,
    read once per block. A type change waits 50 ms, counted in samples here, after the last write
    of the tremolo type, so it also works in offline renders and when the message thread is busy.
*/
class ProcessingPath
{
public:
    using TremoloType = vantiro::parameters::TremoloType;

    /** The work buffers' length in samples, whatever block size the host announces: a host may
        announce any size, and a longer block is processed in pieces anyway. */
    static constexpr int workBufferLength = 16384;
    static constexpr double typeChangeDelaySeconds = 0.05;

    explicit ProcessingPath (const ProgramBank& settings);

    /** Sizes the work buffers and puts every module, the ramp and the crossfade at rest in the
        state the settings select. The announced block size does not change what is allocated. */
    void prepare (double sampleRate, int maxBlockSize, std::optional<float> tempo);

    /** Frees the work buffers. */
    void release();

    /** Processes a block in place. right is null for a mono output; with a mono input and a
        stereo output, the caller has already copied the input into right. Blocks longer than
        the work buffers are processed in pieces. time is what the host said of its transport
        with this block; with nothing said, the tempo stays and a playing song goes on from
        where the last block ended. */
    void process (float* left, float* right, int numSamples, std::optional<HostTime> time) noexcept;

    int getRampLength() const noexcept { return rampLength; }
    int getBufferLength() const noexcept { return bufferLength; }
    TremoloType getActiveType() const noexcept { return activeType; }
    TremoloType getTargetType() const noexcept { return targetType; }
    bool isCrossfading() const noexcept { return crossfading; }
    float getBypassGain() const noexcept { return bypassGain; }

    /** The playing module's LFO after the last block processed, for any thread to read. */
    const LfoMonitor& getLfoMonitor() const noexcept { return lfoMonitor; }

private:
    void resetModules (std::optional<float> tempo);
    void processPiece (float* left, float* right, int numSamples) noexcept;
    /** The song position at the block's first sample, when the tremolo is to lock to it. */
    std::optional<SongPosition> followTransport (const std::optional<HostTime>& time, int numSamples) noexcept;
    void followTypeChanges (int numSamples) noexcept;
    void startTypeChange() noexcept;
    void pushTempo (std::optional<float> tempo) noexcept;
    void pushChangedParameters() noexcept;
    void runModule (TremoloType type, float* left, float* right, int numSamples) noexcept;
    void mixCrossfade (float* left, float* right, int numSamples) noexcept;
    void mixBypass (float* left, float* right, int numSamples) noexcept;
    void publishLfo() noexcept;

    ModuleModel& moduleOf (TremoloType type) noexcept;

    /** function (the module of the type): the one place a type meets its module. */
    template <typename Function>
    decltype (auto) withModule (TremoloType type, Function&& function)
    {
        switch (type)
        {
            case TremoloType::square: return function (squareWave);
            case TremoloType::triangle: return function (triangleWave);
            case TremoloType::sine: break;
        }

        return function (sineWave);
    }

    template <typename Function>
    void forEachModule (Function&& function)
    {
        function (sineWave);
        function (squareWave);
        function (triangleWave);
    }

    const ProgramBank& settings;

    OndrelSineWave sineWave;
    OndrelSquareWave squareWave;
    OndrelTriangleWave triangleWave;

    int rampLength = 2048;
    bool effectOn = true;
    float bypassGain = 1.0f;
    float bypassTarget = 1.0f;
    float bypassStep = 0.0f;
    int rampCounter = 2048;

    TremoloType activeType = TremoloType::sine;
    TremoloType targetType = TremoloType::sine;
    bool crossfading = false;
    float typeFade = 1.0f;
    float typeFadeStep = 0.0f;

    std::uint32_t typeWritesSeen = 0;
    std::uint32_t valueWritesSeen = 0;
    bool typeChangeWaiting = false;
    int typeChangeElapsed = 0;
    int typeChangeDelay = 2205;

    double sampleRate = 44100.0;
    float lastTempo = -1.0f;
    std::optional<double> songPositionAfterBlock; // in quarter notes, while the song plays
    float lastRate = 0.0f, lastRateSync = 0.0f, lastShape = 0.0f, lastDepth = 0.0f, lastLevel = 0.0f;
    bool lastStereo = false, lastSync = false;

    std::vector<float> dryLeft, dryRight, fadeLeft, fadeRight;
    int bufferLength = 0;

    LfoMonitor lfoMonitor;
};
