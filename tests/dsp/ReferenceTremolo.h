/*
 * A sample-by-sample model of a tremolo, used as the reference in the tests. Tremolo feeds each
 * frame through an input highpass, multiplies it by a lowpassed LFO scaled by depth, passes it
 * through an output highpass, and applies a ramped level gain. A wet/dry crossfade runs while the
 * module switches on or off. Parameters go in through setParam, and only applyParam or prepare
 * turns them into rates, ramps and fades. Callers set the sample rate, then reset, then prepare
 * before processing, since resetAll clears the filter coefficients that prepare sets.
 */
#pragma once

#include <cmath>
#include <vector>

/** A plain, sample-by-sample transcription of the tremolo modules, written apart from the code
    under test and kept as simple as possible: every formula in its written order and precision,
    no blocks, no vectors, no rearranged filters. The modules' output is held to it.
*/
namespace reference
{
constexpr double pi = 3.14159265358979323846;

// Chooses the ramp length from the sample rate: 44100 and 48000 give 2048, 96000 gives 4096, and
// rates below 34050 give 1024.
inline int rampLength (float hz)
{
    if (hz < 34050.0f)
        return 1024;
    if (hz < 68000.0f)
        return 2048;
    if (hz < 136000.0f)
        return 4096;
    return 8192;
}

// A one-pole filter in double precision with the cutoff prewarped by tan(pi * hz / sampleRate).
// Each channel keeps its own state, passed in by reference.
struct OnePole
{
    float sampleRate = 44100.0f;
    double warp = 0.0, norm = 0.0, stateLeft = 0.0, stateRight = 0.0;

    void setCutoff (float hz)
    {
        warp = std::tan (static_cast<double> (hz) * pi / static_cast<double> (sampleRate));
        norm = 1.0 / (warp + 1.0);
    }

    double low (double x, double& s) const
    {
        const double y = (x * warp + s) * norm;
        s = (x - y) * warp + y;
        return y;
    }

    // Performs the same step as low and returns x - y, the highpass part, so low and high must not
    // both be run on one state in the same frame.
    double high (double x, double& s) const
    {
        const double y = (x * warp + s) * norm;
        s = (x - y) * warp + y;
        return x - y;
    }
};

// A linear gain ramp that counts samples and snaps to the target on the last step, so rounding
// accumulated in the increments never leaves the gain short of its target.
struct Smoother
{
    double current = 0.0, target = 0.0, increment = 0.0;
    int counter = 0, length = 2048;
    double lengthValue = 2048.0;
    bool jump = true;

    void setSampleRate (float hz)
    {
        length = rampLength (hz);
        lengthValue = length;
    }
    void reset()
    {
        jump = true;
        counter = 0;
        current = 0.0;
        increment = 0.0;
    }
    void setTarget (float gain) { target = gain; }

    // The first ramp after reset jumps straight to the target instead of ramping up from 0. At
    // 44100 Hz a move from 0.5 to 1 steps by 0.5 / 2048 per sample.
    void startRamp()
    {
        if (jump)
        {
            current = target;
            jump = false;
        }
        counter = 0;
        increment = (target - current) * (1.0 / lengthValue);
    }

    double step()
    {
        if (counter < length)
        {
            ++counter;
            current = current + increment;
            if (counter == length)
                current = target;
        }
        return current;
    }
};

enum class Wave
{
    sine,
    square,
    triangle
};

struct Lfo
{
    Wave wave = Wave::sine;
    float sampleRate = 44100.0f, frequency = 0.0f, phase = 0.0f, increment = 0.0f;
    float coefficient = 0.0f, duty = 0.0f, breakpoint = 0.0f, fall = 0.0f, rise = 0.0f;

    // At shape 0.5 the coefficient is 0, the duty 0.5 and the breakpoint 0.5. Shape 0 gives a duty
    // of 0.15 and a breakpoint of 0.0002, and shape 1 gives 0.85 and 0.9998, so the triangle never
    // divides by zero for shapes in 0..1.
    void setShape (float s)
    {
        coefficient = (1.0f - s) * 0.225424f * 2.0f - 0.225424f;
        duty = s * 0.7f + 0.15f;
        breakpoint = s * 0.9996f + 0.0002f;
        fall = 1.0f / breakpoint;
        rise = 1.0f / (1.0f - breakpoint);
    }

    void update() { increment = frequency / sampleRate; }

    float valueAt (float p) const
    {
        switch (wave)
        {
            case Wave::sine:
            {
                float d = std::cos (6.2831855f * p);
                // Three passes of the bend. With a coefficient of 0, each pass returns d
                // unchanged, which leaves a plain raised cosine.
                for (int i = 0; i < 3; ++i)
                    d = (2.0f * d * d - 1.0f) * coefficient + d - coefficient;
                return d * 0.5f + 0.5f;
            }
            case Wave::square: return p < duty ? 1.0f : 0.0f;
            case Wave::triangle: return p < breakpoint ? 1.0f - p * fall : (p - breakpoint) * rise;
        }
        return 0.0f;
    }

    // Returns the value at the current phase and only then advances it, so the first sample after
    // reset is the value at phase 0.
    float next()
    {
        const float p = phase;
        const float y = valueAt (p);
        phase = p + increment;
        if (phase >= 1.0f)
            phase -= 1.0f;
        return y;
    }
};

inline float divisionLength (float v)
{
    // Chosen by slices of 1/18: v in (0, 1/18] gives 32, v = 0.5 falls in the ninth slice and
    // gives 1.333, and anything above 17/18 gives 0.166.
    static const float lengths[] = { 32.0f, 16.0f, 8.0f, 6.0f, 4.0f, 2.666f, 3.0f, 2.0f, 1.333f, 1.5f, 1.0f, 0.666f, 0.75f, 0.5f, 0.333f, 0.375f, 0.25f };
    if (v <= 0.0f)
        return 64.0f;
    for (int i = 1; i <= 17; ++i)
        if (v <= static_cast<float> (i) / 18.0f)
            return lengths[i - 1];
    return 0.166f;
}

/** One tremolo module: the parameters arrive as the processor sends them. */
struct Tremolo
{
    enum
    {
        bypassed,
        fadingIn,
        active,
        fadingOut
    };

    Lfo lfo;
    OnePole inputHighpass, outputHighpass, lfoLowpass;
    Smoother level;
    float sampleRate = 44100.0f, tempo = 120.0f, lastTempo = -1.0f;
    bool on = true, onApplied = true, stereo = false, sync = false;
    float rate = 0.5f, rateSync = 0.5f, slope = 0.5f, depth = 0.5f, levelGain = 1.0f;
    int fadeState = active;
    float fadeStep = 0.0f, wet = 1.0f, dry = 0.0f;

    // Starts at shape 0.5 and unity level before any parameter arrives.
    explicit Tremolo (Wave wave)
    {
        lfo.wave = wave;
        lfo.setShape (0.5f);
        level.setTarget (1.0f);
    }

    void setSampleRate (float hz)
    {
        sampleRate = lfo.sampleRate = inputHighpass.sampleRate = outputHighpass.sampleRate = lfoLowpass.sampleRate = hz;
        level.setSampleRate (hz);
    }

    // Zeroes the filter coefficients as well as the states, so a filter passes nothing useful
    // until prepare sets its cutoff again.
    void resetAll()
    {
        lfo.phase = lfo.increment = lfo.frequency = 0.0f;
        for (auto* f : { &inputHighpass, &outputHighpass, &lfoLowpass })
            f->stateLeft = f->stateRight = f->warp = f->norm = 0.0;
        level.reset();
    }

    void setParam (int index, float v)
    {
        switch (index)
        {
            case 0: on = v > 0.0f; break;
            case 1: stereo = v > 0.0f; break;
            case 2: rate = v; break;
            case 3: rateSync = v; break;
            case 4:
                slope = v;
                lfo.setShape (v);
                break;
            case 5: depth = v; break;
            case 6:
                // Maps 0..1 to a gain of 0..2, so 0.5 gives unity. The ramp toward the new gain
                // starts only in applyParam(6).
                levelGain = v * 2.0f;
                level.setTarget (v * 2.0f);
                break;
            case 7: sync = v > 0.0f; break;
            default: break;
        }
    }

    void applyParam (int index)
    {
        if (index == 0)
            updateFade();
        if (index == 2 || index == 3 || index == 4 || index == 7)
            updateRate();
        if (index == 6)
            level.startRamp();
    }

    void updateFade()
    {
        if (on != onApplied)
        {
            fadeState = on ? fadingIn : fadingOut;
            onApplied = on;
        }
    }

    void updateRate()
    {
        float f;
        if (sync)
            f = 1.0f / ((divisionLength (rateSync) * 0.5f) * (60.0f / tempo));
        else
            f = (std::pow (5.445f, rate) - 1.0f) / 4.445f * 20.0f;
        if (f < 0.01f)
            f = 0.01f;
        lfo.frequency = f;
        lfo.update();
    }

    // Sets the on/off state directly with no fade, because onApplied is made equal to on first and
    // updateFade then finds nothing to change.
    void prepare()
    {
        onApplied = on;
        fadeState = on ? active : bypassed;
        wet = on ? 1.0f : 0.0f;
        dry = on ? 0.0f : 1.0f;
        fadeStep = 1.0f / static_cast<float> (rampLength (sampleRate));
        lfoLowpass.setCutoff (100.0f);
        inputHighpass.setCutoff (33.0f);
        outputHighpass.setCutoff (10.0f);
        lfo.setShape (slope);
        level.setTarget (levelGain);
        updateFade();
        updateRate();
        level.startRamp();
    }

    // Computes l * (m * d + 1 - d): depth 0 leaves the signal as it is and depth 1 multiplies it
    // fully by the LFO. One LFO lowpass state serves both channels, and in stereo mode the right
    // channel uses 1 - m.
    void frame (float& left, float* right)
    {
        double l = left;
        double r = right != nullptr ? *right : 0.0;
        l = inputHighpass.high (l, inputHighpass.stateLeft);
        if (right != nullptr)
            r = inputHighpass.high (r, inputHighpass.stateRight);

        double m = lfo.next();
        m = lfoLowpass.low (m, lfoLowpass.stateLeft);
        const double mL = m;
        const double mR = stereo ? 1.0 - m : m;
        const double d = depth;
        l = mL * l * d + (1.0 - d) * l;
        r = mR * r * d + (1.0 - d) * r;

        l = outputHighpass.high (l, outputHighpass.stateLeft);
        if (right != nullptr)
            r = outputHighpass.high (r, outputHighpass.stateRight);

        const double g = level.step();
        left = static_cast<float> (l * g);
        if (right != nullptr)
            *right = static_cast<float> (r * g);
    }

    void process (float* left, float* right, int n)
    {
        // When sync is on, the rate is recomputed only for a tempo it has not yet applied, once
        // per block.
        if (sync && ! (tempo == lastTempo))
        {
            lastTempo = tempo;
            updateRate();
        }

        if (fadeState == bypassed)
            return;

        // Copies of the input taken before processing, for the crossfade. With no right channel,
        // dryRight copies left, but it is never read.
        const std::vector<float> dryLeft (left, left + n);
        const std::vector<float> dryRight (right != nullptr ? right : left, (right != nullptr ? right : left) + n);

        for (int i = 0; i < n; ++i)
            frame (left[i], right != nullptr ? right + i : nullptr);

        if (fadeState == active)
            return;

        for (int i = 0; i < n; ++i)
        {
            left[i] = left[i] * wet + dryLeft[(size_t) i] * dry;
            if (right != nullptr)
                right[i] = right[i] * wet + dryRight[(size_t) i] * dry;

            // Steps wet and dry by 1 / rampLength per sample. The sample after wet reaches 1 snaps
            // both values exactly and ends the fade.
            if (fadeState == fadingIn)
            {
                if (wet < 1.0f)
                {
                    wet += fadeStep;
                    dry -= fadeStep;
                }
                else
                {
                    wet = 1.0f;
                    dry = 0.0f;
                    fadeState = active;
                }
            }
            else if (fadeState == fadingOut)
            {
                if (dry < 1.0f)
                {
                    dry += fadeStep;
                    wet -= fadeStep;
                }
                else
                {
                    dry = 1.0f;
                    wet = 0.0f;
                    fadeState = bypassed;
                }
            }
        }
    }
};
} // namespace reference
