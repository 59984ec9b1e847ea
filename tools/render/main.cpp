// vantiro-render: the plug-in's own processor as a command-line tool.
#include "RenderJob.h"
#include "RenderOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char** argv)
{
    // Keeps the JUCE runtime initialised for the whole run, including the render job.
    const juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    juce::String error;
    const auto options = parseRenderOptions (arguments, error);

    // An argument mistake exits with status 2 after printing its one-line message on standard
    // error.
    if (! options)
    {
        std::cerr << "vantiro-render: " << error << std::endl;
        return 2;
    }

    // Help is checked before list, so when both are given only the usage is printed; neither of
    // them renders anything.
    if (options->help)
    {
        std::cout << renderUsage();
        return 0;
    }

    if (options->list)
    {
        std::cout << parameterListing();
        return 0;
    }

    return runRenderJob (*options);
}
