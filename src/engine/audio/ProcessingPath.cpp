/*
 * Runs the selected tremolo module over each audio block on the audio thread, and keeps all three
 * modules fed with the bank's current values so that any of them can take over. process cuts a
 * block into pieces no longer than the work buffers and works out the song position from the
 * host's transport. Each piece then goes to processPiece, which in order follows delayed type
 * changes, pushes changed parameters, runs the active module, crossfades to an incoming type,
 * mixes the footswitch ramp against a dry copy and publishes the LFO. Changes are found by
 * comparing the bank's write counters with the counts last seen, and the last* fields hold what
 * the modules were last sent. Until prepare has run, process leaves the audio untouched.
 */
#include "ProcessingPath.h"

#include "dsp/ModuleParameter.h"
#include "dsp/RampLength.h"

#include <algorithm>
#include <cmath>

namespace params = vantiro::parameters;

namespace
{
// Gains at or below this count as zero: it ends the type fade, snaps the bypass gain to 0, and
// lets a fully bypassed piece skip all work.
constexpr float silenceThreshold = 1.0e-15f;

// Switches reach the modules as exactly 1 or 0, whatever positive value the bank holds.
float switchValue (bool on) noexcept { return on ? 1.0f : 0.0f; }

/** A tempo a host can mean: 1-999 BPM, or 0, which the modules play at their slowest rate. A
    value that is not a number, infinite, negative or absurd is a host's mistake: taking it would
    leave the LFO and the song position NaN for good. */
bool isUsableTempo (float bpm) noexcept { return bpm == 0.0f || (bpm >= 1.0f && bpm <= 999.0f); }

// A usable tempo passes unchanged, e.g. 120 stays 120; NaN, -5 or 1200 give nullopt, so pushTempo
// keeps the last tempo.
std::optional<float> usableTempo (std::optional<float> bpm) noexcept { return bpm.has_value() && isUsableTempo (*bpm) ? bpm : std::nullopt; }

/** Any finite song position is one (negative ones count in before the song starts). */
std::optional<double> usablePosition (std::optional<double> quarterNotes) noexcept
{
    // NaN and infinities give nullopt, and followTransport then keeps the position it carried
    // forward from the last block.
    return quarterNotes.has_value() && std::isfinite (*quarterNotes) ? quarterNotes : std::nullopt;
}
} // namespace

ProcessingPath::ProcessingPath (const ProgramBank& settingsToUse)
    : settings (settingsToUse)
{
}

ModuleModel& ProcessingPath::moduleOf (TremoloType type) noexcept
{
    // withModule falls back to the sine module after its switch, so this always returns one of the
    // three member modules.
    return withModule (type, [] (auto& module) -> ModuleModel& { return module; });
}

void ProcessingPath::prepare (double newSampleRate, int /*maxBlockSize*/, std::optional<float> tempo)
{
    sampleRate = newSampleRate;
    // A position carried over from before the reset would belong to another run, so the transport
    // is followed afresh from the next block.
    songPositionAfterBlock.reset();
    rampLength = rampLengthForSampleRate (sampleRate);
    // A counter at the ramp length means no bypass ramp is running.
    rampCounter = rampLength;
    // The 50 ms wait in samples: at 48000 Hz, lround (0.05 × 48000) = 2400.
    typeChangeDelay = (int) std::lround (typeChangeDelaySeconds * sampleRate);

    // The fixed work length is used rather than maxBlockSize, so process never allocates, and a
    // longer block is cut into pieces of this length.
    bufferLength = workBufferLength;
    for (auto* buffer : { &dryLeft, &dryRight, &fadeLeft, &fadeRight })
        buffer->assign ((size_t) bufferLength, 0.0f);

    // Every module is set up, not only the active one, because a type change can start any of them
    // in the middle of playback.
    forEachModule (
        [&] (auto& module)
        {
            module.setSampleRate ((float) sampleRate);
            module.setMaxBlockSize (bufferLength);
        });

    resetModules (tempo);
}

void ProcessingPath::release()
{
    for (auto* buffer : { &dryLeft, &dryRight, &fadeLeft, &fadeRight })
    {
        buffer->clear();
        // shrink_to_fit hands back the memory, not just the size.
        buffer->shrink_to_fit();
    }

    // A zero length makes process return at once until prepare runs again.
    bufferLength = 0;
}

void ProcessingPath::resetModules (std::optional<float> tempo)
{
    effectOn = settings.getCurrentValue (params::onBypass) > 0.0f;
    bypassStep = 0.0f;
    rampCounter = rampLength;
    // The bypass starts settled at the footswitch's state (gain and target both 0 or both 1), so
    // no ramp sounds on the first block.
    bypassGain = bypassTarget = effectOn ? 1.0f : 0.0f;

    // Active and target type are the same after a reset, so no crossfade is pending.
    targetType = activeType = params::typeOf (settings.getCurrentValue (params::tremoloType));
    crossfading = false;
    typeFade = 1.0f;
    typeFadeStep = 0.0f;
    // The counters are taken as already seen, so writes made before the reset neither start a 50
    // ms wait nor push parameters a second time.
    typeWritesSeen = settings.getTypeWriteCount();
    valueWritesSeen = settings.getValueWriteCount();
    typeChangeWaiting = false;
    typeChangeElapsed = 0;

    forEachModule ([] (auto& module) { module.resetAll(); });
    forEachModule ([] (auto& module) { module.setParam (moduleBypass, 1.0f); });

    // With no usable tempo, lastTempo stays as it was; it starts at -1, which followTransport
    // treats as no tempo.
    if (const auto usable = usableTempo (tempo))
    {
        lastTempo = *usable;
        forEachModule ([this] (auto& module) { module.setTempo (lastTempo); });
    }

    // Sends one bank value to every module and stores it in its last* field, which
    // pushChangedParameters later compares against.
    const auto pushAndRemember = [this] (int parameter, int moduleIndex, float& last)
    {
        last = settings.getCurrentValue (parameter);
        forEachModule ([&] (auto& module) { module.setParam (moduleIndex, last); });
    };

    pushAndRemember (params::rate, moduleRate, lastRate);
    pushAndRemember (params::rateSync, moduleRateSync, lastRateSync);
    pushAndRemember (params::shape, moduleSlope, lastShape);
    pushAndRemember (params::depth, moduleDepth, lastDepth);
    pushAndRemember (params::level, moduleLevel, lastLevel);

    lastStereo = settings.getCurrentValue (params::stereo) > 0.0f;
    forEachModule ([this] (auto& module) { module.setParam (moduleStereoMode, switchValue (lastStereo)); });
    lastSync = settings.getCurrentValue (params::sync) > 0.0f;
    forEachModule ([this] (auto& module) { module.setParam (moduleSyncOn, switchValue (lastSync)); });

    // Modules are prepared last, once the tempo and every parameter are in place.
    forEachModule ([] (auto& module) { module.prepare(); });
}

void ProcessingPath::process (float* left, float* right, int numSamples, std::optional<HostTime> time) noexcept
{
    if (bufferLength == 0)
        return; // not prepared: hosts never do this, but the audio must not suffer for it

    // The transport is followed once per block, before splitting, so the carried song position
    // moves on by the whole block.
    const auto songPosition = followTransport (time, numSamples);

    // The work buffers never grow here: a block longer than them is processed piece by piece.
    for (int start = 0; start < numSamples; start += bufferLength)
    {
        // e.g. 40000 samples with 16384-sample buffers give pieces of 16384, 16384 and 7232.
        const auto length = std::min (bufferLength, numSamples - start);
        // Each piece starts at the block's position moved on by its offset, so the modules see a
        // continuous song position across pieces.
        const auto pieceStart = songPosition.has_value() ? std::optional<SongPosition> (songPosition->advancedBy (start)) : std::nullopt;
        forEachModule ([&] (auto& module) { module.setSongPosition (pieceStart); });
        processPiece (left + start, right != nullptr ? right + start : nullptr, length);
    }
}

std::optional<SongPosition> ProcessingPath::followTransport (const std::optional<HostTime>& time, int numSamples) noexcept
{
    // What a host gets wrong is ignored for the block: the last good tempo stays, and the song
    // goes on from where the last block ended.
    if (time.has_value())
    {
        pushTempo (usableTempo (time->bpm));

        if (! time->songPosition.has_value())
            songPositionAfterBlock.reset(); // the transport stopped
        else if (const auto position = usablePosition (time->songPosition))
            songPositionAfterBlock = position;
    }

    // lastTempo is -1 until a usable tempo arrives, and a tempo of 0 is allowed, so both give no
    // position to lock to.
    if (! songPositionAfterBlock.has_value() || ! (lastTempo > 0.0f))
        return std::nullopt;

    // Quarter notes per sample: at 120 BPM and 48000 Hz it is 120 / 60 / 48000 ≈ 0.0000417, so a
    // 512-sample block moves on about 0.0213 quarter notes.
    const SongPosition position { *songPositionAfterBlock, (double) lastTempo / 60.0 / sampleRate };
    // The end of this block becomes the start of the next whenever the host sends no position; a
    // non-finite result drops it.
    songPositionAfterBlock = usablePosition (position.advancedBy (numSamples).quarterNotes);

    // The position is tracked even while beat lock is off, so turning the lock on mid-song finds
    // it current.
    return settings.isBeatLocked() ? std::optional<SongPosition> (position) : std::nullopt;
}

void ProcessingPath::processPiece (float* left, float* right, int numSamples) noexcept
{
    const auto onBypass = settings.getCurrentValue (params::onBypass);
    // effectOn is refreshed from the bank for every piece; mixBypass starts a ramp when it
    // disagrees with bypassTarget.
    effectOn = onBypass > 0.0f;

    // Type changes are followed before the bypass shortcut, so the wait keeps counting while the
    // effect is off.
    followTypeChanges (numSamples);

    // Fully bypassed and meant to stay so: the block goes out as it came in.
    if (onBypass == 0.0f && bypassGain < silenceThreshold)
        return;

    // Fully on with no ramp to run, the mix would give the processed signal back unchanged:
    // skip the dry copy and the mix.
    const auto stereo = right != nullptr;
    // All four must hold: on, aimed at fully on, already there, and no ramp samples left.
    const auto fullyOn = effectOn && bypassTarget == 1.0f && bypassGain == 1.0f && rampCounter >= rampLength;

    if (! fullyOn)
    {
        // The input before processing, which mixBypass blends back in during a ramp or while off.
        std::copy (left, left + numSamples, dryLeft.data());
        if (stereo)
            std::copy (right, right + numSamples, dryRight.data());
    }

    // Read before the values: a write that comes in between is pushed again with the next block.
    if (const auto writes = settings.getValueWriteCount(); writes != valueWritesSeen)
    {
        valueWritesSeen = writes;
        // Only values that differ from the last ones pushed reach the modules.
        pushChangedParameters();
    }

    if (crossfading)
    {
        // The input is copied before the active module overwrites it in place, so the incoming
        // module processes the same dry signal.
        std::copy (left, left + numSamples, fadeLeft.data());
        if (stereo)
            std::copy (right, right + numSamples, fadeRight.data());
    }

    runModule (activeType, left, right, numSamples);

    if (crossfading)
        mixCrossfade (left, right, numSamples);

    if (! fullyOn)
        mixBypass (left, right, numSamples);

    // Published once per piece, so a block cut into pieces adds several to the monitor's block
    // count.
    publishLfo();
}

void ProcessingPath::publishLfo() noexcept
{
    // During a crossfade this is still the outgoing module's LFO; the incoming one is reported
    // once the fade ends.
    withModule (activeType, [this] (const auto& module) { lfoMonitor.publish (module.getLfo().getPhase(), module.getLfo().getFrequency()); });
}

void ProcessingPath::followTypeChanges (int numSamples) noexcept
{
    const auto writes = settings.getTypeWriteCount();

    // Any new write restarts the wait, so a lever swept across the types acts only on the value
    // that then stays put for the whole delay.
    if (writes != typeWritesSeen)
    {
        typeWritesSeen = writes;
        typeChangeWaiting = true;
        typeChangeElapsed = 0;
    }

    if (! typeChangeWaiting)
        return;

    // The test comes before the count goes up, so the wait is measured in whole pieces: with
    // 512-sample pieces and a 2400-sample delay, the change starts in the sixth piece, counting
    // the one in which the write was seen.
    if (typeChangeElapsed >= typeChangeDelay)
    {
        typeChangeWaiting = false;
        startTypeChange();
    }
    else
    {
        typeChangeElapsed += numSamples;
    }
}

void ProcessingPath::startTypeChange() noexcept
{
    // The type is read when the wait ends, not when the write came in.
    const auto newType = params::typeOf (settings.getCurrentValue (params::tremoloType));

    // Already heading for this type: nothing new to start, and any running fade goes on.
    if (newType == targetType)
        return;

    if (crossfading && newType == activeType)
    {
        // Back to the type that is still sounding: turn the running fade round where it stands,
        // so no module restarts and nothing jumps.
        std::swap (activeType, targetType);
        // e.g. a fade at 0.3 gives the returning module weight 1 - 0.3 = 0.7, which is the weight
        // it had while it was the incoming one; the step stays negative and the fade carries on
        // from there.
        typeFade = 1.0f - typeFade;
        return;
    }

    // When a fade towards a third type was running, the new type takes over the incoming side and
    // the fade starts again from 1, which is fully the active module.
    targetType = newType;
    typeFade = 1.0f;
    // A negative step: typeFade falls from 1 to 0 over rampLength samples, e.g. -1/2048 per
    // sample.
    typeFadeStep = (1.0f / (float) rampLength) * (0.0f - 1.0f);

    auto& incoming = moduleOf (targetType);
    // The incoming module is reset and prepared before mixCrossfade first runs it.
    incoming.resetAll();
    incoming.prepare();
    crossfading = true;
}

void ProcessingPath::pushTempo (std::optional<float> tempo) noexcept
{
    // An absent tempo, or one equal to the last, is not sent again.
    if (! tempo.has_value() || *tempo == lastTempo)
        return;

    lastTempo = *tempo;
    forEachModule ([this] (auto& module) { module.setTempo (lastTempo); });
}

void ProcessingPath::pushChangedParameters() noexcept
{
    const auto apply = [this] (int moduleIndex, float value)
    {
        forEachModule ([&] (auto& module) { module.setParam (moduleIndex, value); });

        // Every module stores the value, but applyParam is called only on the target type's
        // module, the one that sounds once any fade ends.
        moduleOf (targetType).applyParam (moduleIndex);
    };

    const auto pushSwitch = [&] (int parameter, int moduleIndex, bool& last)
    {
        const auto on = settings.getCurrentValue (parameter) > 0.0f;

        if (on != last)
        {
            apply (moduleIndex, switchValue (on));
            last = on;
        }
    };

    const auto pushValue = [&] (int parameter, int moduleIndex, float& last)
    {
        const auto value = settings.getCurrentValue (parameter);

        if (value != last)
        {
            apply (moduleIndex, value);
            last = value;
        }
    };

    pushSwitch (params::stereo, moduleStereoMode, lastStereo);
    pushSwitch (params::sync, moduleSyncOn, lastSync);
    pushValue (params::rate, moduleRate, lastRate);
    pushValue (params::rateSync, moduleRateSync, lastRateSync);
    pushValue (params::shape, moduleSlope, lastShape);
    pushValue (params::depth, moduleDepth, lastDepth);
    pushValue (params::level, moduleLevel, lastLevel);
}

void ProcessingPath::runModule (TremoloType type, float* left, float* right, int numSamples) noexcept
{
    auto& module = moduleOf (type);

    if (right != nullptr)
        module.processStereo (left, right, numSamples);
    else
        module.processMono (left, numSamples);
}

void ProcessingPath::mixCrossfade (float* left, float* right, int numSamples) noexcept
{
    auto& incoming = moduleOf (targetType);

    if (right != nullptr)
    {
        incoming.processStereo (fadeLeft.data(), fadeRight.data(), numSamples);
    }
    else
    {
        incoming.processMono (fadeLeft.data(), numSamples);
        // In mono both fade buffers hold the incoming output.
        std::copy (fadeLeft.data(), fadeLeft.data() + numSamples, fadeRight.data());
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // typeFade is lowered once per sample; when it reaches the threshold, the fade ends
        // mid-block, the target becomes active, and the rest of the block mixes at weight 0, which
        // is fully the incoming output.
        if (typeFade > silenceThreshold)
            typeFade += typeFadeStep;

        if (typeFade <= silenceThreshold)
        {
            typeFade = 0.0f;
            crossfading = false;
            activeType = targetType;
        }

        // typeFade weighs the outgoing module's output (left), 1 - typeFade the incoming one's.
        left[i] = (1.0f - typeFade) * fadeLeft[(size_t) i] + typeFade * left[i];

        if (right != nullptr)
            right[i] = (1.0f - typeFade) * fadeRight[(size_t) i] + typeFade * right[i];
    }
}

void ProcessingPath::mixBypass (float* left, float* right, int numSamples) noexcept
{
    const auto target = effectOn ? 1.0f : 0.0f;

    if (target != bypassTarget)
    {
        bypassTarget = target;
        rampCounter = 0;
        // A change of target mid-ramp restarts from the current gain: at gain 0.4 switching back
        // on, the step is (1 - 0.4) / 2048, so every ramp takes rampLength samples.
        bypassStep = (target - bypassGain) * (1.0f / (float) rampLength);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        if (rampCounter < rampLength)
        {
            ++rampCounter;
            bypassGain += bypassStep;
            // Clamped so that rounding cannot push the gain above 1 or leave a tiny remainder
            // above 0.
            bypassGain = bypassGain > 1.0f ? 1.0f : (bypassGain < silenceThreshold ? 0.0f : bypassGain);
        }

        // A linear blend of the dry copy and the processed signal by the ramp's gain.
        left[i] = (1.0f - bypassGain) * dryLeft[(size_t) i] + bypassGain * left[i];

        if (right != nullptr)
            right[i] = (1.0f - bypassGain) * dryRight[(size_t) i] + bypassGain * right[i];
    }
}
