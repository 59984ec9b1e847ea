// The hosting tests run with a scratch HOME, so that plug-ins the user installed (an older
// build in ~/.lv2, say) are never picked up instead of the freshly built ones.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
#if JUCE_WINDOWS
/** Windows hosts load the plug-ins by their paths alone, and the tests run in a throw-away Wine
    prefix with a home of its own: nothing to set. */
struct ScratchHome
{
};
#else
class ScratchHome
{
public:
    ScratchHome()
    {
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchHome() { folder.deleteRecursively(); }

    ScratchHome (const ScratchHome&) = delete;
    ScratchHome& operator= (const ScratchHome&) = delete;

private:
    const juce::File folder = juce::File::createTempFile ("vantiro-hosting-home");
};
#endif
} // namespace

int main (int argc, char** argv)
{
    [[maybe_unused]] const ScratchHome home {};

    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
