#pragma once

#include "RenderOptions.h"

/** Carries out what the options ask for. Returns the program's exit status (0, or 2 with a
    one-line message on stderr); nothing is written when anything is wrong. */
int runRenderJob (const RenderOptions& options);

/** The parameter and division listing of --list. */
juce::String parameterListing();
