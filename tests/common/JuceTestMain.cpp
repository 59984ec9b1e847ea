// Test main for the test programs that use the plug-in's code: JUCE is started once for the run.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

namespace
{
#if JUCE_LINUX
/** Tests that put a window on the (virtual) display, or open a pop-up menu, run without a
    window manager: JUCE then asks the X server about atoms no one created, and Xlib's default
    handler ends the whole program for that error. A plug-in lives with its host's handler, a
    standalone app with JUCE's own, which ignores these errors; the tests do the same. */
void ignoreXErrorsLikeAnApplication()
{
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    // The same library JUCE loads when it first needs the display; kept loaded for the run.
    auto* library = ::dlopen ("libX11.so.6", RTLD_NOW);
    if (library == nullptr)
        return;

    if (auto* setHandler = reinterpret_cast<SetErrorHandler> (::dlsym (library, "XSetErrorHandler")))
        setHandler ([] (void*, void*) { return 0; });
}
#else
// Windows reports such errors to no one: there is nothing to ignore.
void ignoreXErrorsLikeAnApplication() {}
#endif
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    ignoreXErrorsLikeAnApplication();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
