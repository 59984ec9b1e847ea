// The modules' output, bit for bit: a digest of every sample of scripted sessions, compared with
// the digests this build's output had when they were taken. The reference tests hold the
// modules to the formulas within rounding; these catch any change of rounding at all, which a
// rearrangement of the block loops must not bring.
#include "common/TestNoise.h"
#include "dsp/OndrelSineWave.h"
#include "dsp/OndrelSquareWave.h"
#include "dsp/OndrelTriangleWave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The digests depend on the compiler's rounding choices (GCC contracts a * b + c into one
// instruction where the target has it) and on the C library's tan and pow, so they hold for
// the build they were taken with: GCC on x86-64 Linux with glibc.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) && defined(__GLIBC__)
constexpr bool digestsApply = true;
#else
constexpr bool digestsApply = false;
#endif

/** FNV-1a over the samples' bits; every NaN counts as one value, since which of the NaNs an
    operation gives is not part of the output's meaning. */
class Digest
{
public:
    void add (const float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float value = std::isnan (samples[i]) ? std::numeric_limits<float>::quiet_NaN() : samples[i];
            std::uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof bits);

            for (int byte = 0; byte < 4; ++byte)
            {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 0x100000001b3ull;
            }
        }
    }

    [[nodiscard]] std::uint64_t value() const noexcept { return hash; }

private:
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

std::vector<float> signal (int n, unsigned seed)
{
    std::vector<float> x ((size_t) n);
    unsigned state = 777u + seed;

    for (int i = 0; i < n; ++i)
    {
        const float noise = test_noise::next (state);
        x[(size_t) i] = 0.7f * std::sin ((float) i * 0.01f * (float) (seed % 7 + 1)) + 0.3f * noise + 0.05f;
    }

    return x;
}

enum class Channels
{
    mono,
    stereo,       // two channels, the stereo mode off
    stereoSpread, // two channels, the right one with the inverted LFO
};

std::unique_ptr<ModuleModel> makeModule (int type)
{
    switch (type)
    {
        case 0: return std::make_unique<OndrelSineWave>();
        case 1: return std::make_unique<OndrelSquareWave>();
        default: return std::make_unique<OndrelTriangleWave>();
    }
}

template <typename Module>
void processAs (ModuleModel& module, Kernel kernel, float* left, float* right, int n)
{
    if (auto* m = dynamic_cast<Module*> (&module))
        m->process (kernel, left, right, n);
}

template <typename Module>
void lockAs (ModuleModel& module, std::optional<SongPosition> position)
{
    if (auto* m = dynamic_cast<Module*> (&module))
        m->setSongPosition (position);
}

/** A session that reaches every path of the block loops: blocks of every length (whole steps of
    four frames and remainders, a block longer than the buffers), every parameter moving, level
    ramps, the on/off fade both ways, sync with tempo changes and a song position, silence after
    a loud passage, input at the edge of the float range and a NaN. blockSizes are cycled. */
std::uint64_t sessionDigest (int type, Kernel kernel, Channels channels, const std::vector<int>& blockSizes)
{
    auto module = makeModule (type);
    module->setSampleRate (44100.0f);
    module->setMaxBlockSize (16384);
    module->resetAll();
    module->setParam (moduleStereoMode, channels == Channels::stereoSpread ? 1.0f : 0.0f);
    module->setParam (moduleDepth, 0.8f);
    module->setTempo (128.0f);
    module->prepare();

    const auto process = [&] (float* left, float* right, int n)
    {
        processAs<OndrelSineWave> (*module, kernel, left, right, n);
        processAs<OndrelSquareWave> (*module, kernel, left, right, n);
        processAs<OndrelTriangleWave> (*module, kernel, left, right, n);
    };
    const auto lock = [&] (std::optional<SongPosition> position)
    {
        lockAs<OndrelSineWave> (*module, position);
        lockAs<OndrelSquareWave> (*module, position);
        lockAs<OndrelTriangleWave> (*module, position);
    };
    const auto setAndApply = [&] (int index, float value)
    {
        module->setParam (index, value);
        module->applyParam (index);
    };

    Digest digest;

    for (int block = 0; block < 90; ++block)
    {
        const float t = (float) block;

        switch (block % 10)
        {
            case 0: setAndApply (moduleRate, std::fmod (t * 0.137f, 1.0f)); break;
            case 1: module->setParam (moduleSlope, std::fmod (t * 0.291f, 1.0f)); break;
            case 2: module->setParam (moduleDepth, std::fmod (t * 0.413f, 1.0f)); break;
            case 3: setAndApply (moduleLevel, std::fmod (t * 0.173f, 1.0f)); break;
            case 4:
                setAndApply (moduleSyncOn, block % 20 == 4 ? 1.0f : 0.0f);
                setAndApply (moduleRateSync, std::fmod (t * 0.057f, 1.0f));
                break;
            case 5: module->setTempo (60.0f + t); break;
            case 6: lock (block % 20 == 6 ? std::optional<SongPosition> ({ 3.0 + t, 128.0 / 60.0 / 44100.0 }) : std::nullopt); break;
            case 7: setAndApply (moduleBypass, block % 30 == 7 ? 0.0f : 1.0f); break;
            case 8: setAndApply (moduleBypass, 1.0f); break;
            default: break;
        }

        const int n = blockSizes[(size_t) block % blockSizes.size()];
        auto left = signal (n, (unsigned) block);
        auto right = signal (n, (unsigned) block + 1000u);

        if (block == 40)
            for (int i = 0; i < n; i += 3)
                left[(size_t) i] = right[(size_t) i] = i % 2 == 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();

        if (block == 50)
            left[(size_t) n / 2] = std::numeric_limits<float>::quiet_NaN();

        if (block >= 60 && block < 70)
            std::fill (left.begin(), left.end(), 0.0f), std::fill (right.begin(), right.end(), 0.0f);

        if (channels == Channels::mono)
        {
            process (left.data(), nullptr, n);
            digest.add (left.data(), n);
        }
        else
        {
            process (left.data(), right.data(), n);
            digest.add (left.data(), n);
            digest.add (right.data(), n);
        }
    }

    return digest.value();
}

struct DigestCase
{
    const char* name;
    int type;
    Kernel kernel;
    Channels channels;
    bool wholeSteps; // blocks of whole steps of four frames only
    std::uint64_t digest;
};

const std::vector<int> anySizes { 512, 1, 17, 64, 300, 4096, 777, 2, 513, 20000, 3, 1500, 63 };
const std::vector<int> wholeStepSizes { 512, 64, 4, 300, 4096, 128, 20000, 8, 1500, 2048 };

class OutputDigest : public testing::TestWithParam<DigestCase>
{
};

std::string caseName (const testing::TestParamInfo<DigestCase>& info) { return info.param.name; }

const DigestCase digestCases[] = {
    { "SineMonoBaseline", 0, Kernel::baseline, Channels::mono, false, 0x5647105273d9cd71ull },
    { "SineMonoVector", 0, Kernel::vector, Channels::mono, false, 0xb20a0e21e30626full },
    { "SineStereoBaseline", 0, Kernel::baseline, Channels::stereo, false, 0x3ed91e24190ccf47ull },
    { "SineStereoVector", 0, Kernel::vector, Channels::stereo, false, 0x83609ee27c54978aull },
    { "SineSpreadBaseline", 0, Kernel::baseline, Channels::stereoSpread, false, 0x3e859e5a636b73f6ull },
    { "SineSpreadVector", 0, Kernel::vector, Channels::stereoSpread, false, 0xc38a55fcee48c7f3ull },
    { "SineSpreadVectorWholeSteps", 0, Kernel::vector, Channels::stereoSpread, true, 0x198c282074301270ull },
    { "SquareMonoBaseline", 1, Kernel::baseline, Channels::mono, false, 0x596752f925f27fffull },
    { "SquareMonoVector", 1, Kernel::vector, Channels::mono, false, 0x2a6116f171530b13ull },
    { "SquareStereoBaseline", 1, Kernel::baseline, Channels::stereo, false, 0xf4a5b225c2830154ull },
    { "SquareStereoVector", 1, Kernel::vector, Channels::stereo, false, 0xf4a5b225c2830154ull },
    { "SquareSpreadBaseline", 1, Kernel::baseline, Channels::stereoSpread, false, 0x2177a4b840661c28ull },
    { "SquareSpreadVector", 1, Kernel::vector, Channels::stereoSpread, false, 0x2177a4b840661c28ull },
    { "SquareSpreadVectorWholeSteps", 1, Kernel::vector, Channels::stereoSpread, true, 0xe34ca4b1b68ffbfaull },
    { "TriangleMonoBaseline", 2, Kernel::baseline, Channels::mono, false, 0x941837907865e542ull },
    { "TriangleMonoVector", 2, Kernel::vector, Channels::mono, false, 0xa8c61284b9b9b636ull },
    { "TriangleStereoBaseline", 2, Kernel::baseline, Channels::stereo, false, 0x7615098d8ec8978eull },
    { "TriangleStereoVector", 2, Kernel::vector, Channels::stereo, false, 0x2b4675429704addaull },
    { "TriangleSpreadBaseline", 2, Kernel::baseline, Channels::stereoSpread, false, 0xe503d708237a6641ull },
    { "TriangleSpreadVector", 2, Kernel::vector, Channels::stereoSpread, false, 0x69e6490141c87a2aull },
    { "TriangleSpreadVectorWholeSteps", 2, Kernel::vector, Channels::stereoSpread, true, 0x13ab74d8baaaec85ull },
};
} // namespace

INSTANTIATE_TEST_SUITE_P (Sessions, OutputDigest, testing::ValuesIn (digestCases), caseName);

TEST_P (OutputDigest, MatchesTheRecordedDigest)
{
    const auto& c = GetParam();

    if (! digestsApply)
        GTEST_SKIP() << "the digests were taken with GCC on x86-64 Linux";

    if (c.kernel == Kernel::vector && kernelForThisProcessor() != Kernel::vector)
        GTEST_SKIP() << "this processor has no AVX2 and FMA";

    const auto digest = sessionDigest (c.type, c.kernel, c.channels, c.wholeSteps ? wholeStepSizes : anySizes);
    EXPECT_EQ (digest, c.digest) << std::hex << "0x" << digest << "ull";
}
