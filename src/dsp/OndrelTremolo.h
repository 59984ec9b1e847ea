#pragma once

#include "dsp/Kernel.h"
#include "dsp/ModuleModel.h"
#include "dsp/ModuleParameter.h"
#include "dsp/OnePoleHighpass.h"
#include "dsp/OnePoleLowpass.h"
#include "dsp/SmoothVolume.h"
#include "dsp/SongPosition.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

/** The tremolo design that OndrelSineWave, OndrelSquareWave and OndrelTriangleWave share; they
    differ only in their LFO (Lfo: OndrelOsc, OndrelOscSquare or OndrelOscTriangle).

    Per sample: a 33 Hz high-pass on the input, a 100 Hz low-pass on the LFO, a gain of
    1 - depth + depth * LFO (the right channel with the inverted LFO in stereo mode), a 10 Hz
    high-pass, and the smoothed output level. Parameter 0 switches the module on and off with a
    crossfade to the dry signal. A block goes through the stages two at a time, in loops built
    from the same steps as the stages' own operations.

    Parameters (normalised 0...1, indexed by ModuleParameter): 0 "Bypass" (on when > 0),
    1 "StereoMode", 2 "Rate", 3 "RateSync", 4 "Slope", 5 "Depth", 6 "Level" (gain 2 * value),
    7 "SyncOn".
*/
template <typename Lfo>
class OndrelTremolo : public ModuleModel
{
public:
    enum FadeState : std::int32_t
    {
        Bypassed = 0,
        FadingIn = 1,
        Active = 2,
        FadingOut = 3
    };

    static constexpr int numModuleParams = numModuleParameters;

    ~OndrelTremolo() override;

    /** Stores the rate for every member; prepare recomputes what depends on it. */
    void setSampleRate (float hz) noexcept override;
    void clearState() noexcept override;
    void initParameters() noexcept override;
    void update() noexcept override;

    /** In place. A block longer than the capacity makes the module grow its buffers first. */
    void processStereo (float* left, float* right, int numSamples) noexcept override;
    void processMono (float* samples, int numSamples) noexcept override;
    /** processStereo, or processMono for a null right, in the kernel given: processStereo and
        processMono run the one for this processor.
    */
    void process (Kernel kernel, float* left, float* right, int numSamples) noexcept;

    void setParam (int index, float value) noexcept override;
    void applyParam (int index) noexcept override;
    float getDefaultParam (int index) const noexcept override;
    const char* getParamName (int index) const noexcept override;
    /** Reallocates the fade buffers (zeroed); the only allocation after construction. */
    void setMaxBlockSize (int numSamples) override;
    void prepare() noexcept override;
    void processChannels (float* first, float* second, int numSamples) noexcept override;

    /** The song position at the first sample of the next block, while the host's transport plays
        and the tremolo is to follow it (nothing otherwise). With sync on, the LFO's phase then
        comes from the position, a cycle of the division starting on every multiple of its
        length from the song's start, instead of from the rate.
    */
    void setSongPosition (std::optional<SongPosition> position) noexcept;
    [[nodiscard]] bool isLockedToSong() const noexcept { return syncOn && songPosition.has_value(); }

    void setStereoMode (bool on) noexcept;
    void updateFadeState() noexcept;
    void updateLfoRate() noexcept;
    /** The LFO period in eighth notes of a normalised rateSync value. */
    static float divisionLength (float rateSync) noexcept;

    [[nodiscard]] const Lfo& getLfo() const noexcept { return lfo; }
    [[nodiscard]] const SmoothVolume& getLevelSmoother() const noexcept { return levelSmoother; }
    [[nodiscard]] FadeState getFadeState() const noexcept { return fadeState; }
    [[nodiscard]] int getFadeLength() const noexcept { return fadeLength; }
    [[nodiscard]] bool isStereoRequested() const noexcept { return stereoRequested; }

protected:
    explicit OndrelTremolo (const char* name);

    // Declaration order is the modules' member order.
    Lfo lfo;
    OnePoleHighpass inputHighpass;
    OnePoleHighpass outputHighpass;
    OnePoleLowpass lfoLowpass;
    SmoothVolume levelSmoother;

private:
    // Blocks are worked through in pieces of this many frames, whose signals between the stages
    // live on the stack.
    static constexpr int chunkSize = 512;

    /** Mono for a null right. */
    void processBlockCore (Kernel kernel, float* left, float* right, int numSamples) noexcept;
    void processChunk (Kernel kernel, float* left, float* right, int numSamples) noexcept;
    /** The stages after the LFO's over a piece, in place, with the modulation's step given
        (right is null in mono); signal is room for the frames between the stages. */
    template <std::size_t numChannels, typename Step>
    void runStages (Kernel kernel, const Step& modulation, float* left, float* right, double* signal, int numSamples) noexcept;
    void processFading (Kernel kernel, float* left, float* right, int numSamples) noexcept;
    void fadePiece (Kernel kernel, float* left, float* right, float* dryLeft, float* dryRight, int numSamples) noexcept;
    void renderLfo (Kernel kernel, float* values, int numSamples) noexcept;
    void growIfNeeded (int numSamples) noexcept;
    void followTempo() noexcept;

    bool moduleOn = true;
    bool moduleOnApplied = true;
    float rateValue = 0.5f;
    float rateSyncValue = 0.5f;
    float slopeValue = 0.5f;
    float depthValue = 0.5f;
    float levelGain = 1.0f;
    bool syncOn = false;
    bool stereoRequested = false;
    bool stereoActive = false;
    bool stereoReported = true;
    std::unique_ptr<float[]> fadeDryLeft;
    std::unique_ptr<float[]> fadeDryRight;
    FadeState fadeState = Active;
    std::int32_t fadeLength = 2048;
    float fadeStep = 1.0f / 2048.0f;
    float wetGain = 1.0f;
    float dryGain = 0.0f;
    std::optional<SongPosition> songPosition; // at the block's first sample
    double samplesIntoBlock = 0.0;            // since songPosition
};
