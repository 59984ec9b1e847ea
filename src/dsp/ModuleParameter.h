#pragma once

/** The indices of a tremolo module's parameter table, each a normalised value in 0...1 (see
    OndrelTremolo for what each does). Whoever sets a module's parameters names them by these.
*/
enum ModuleParameter : int
{
    moduleBypass = 0, // on when > 0: the established name for the module's on switch
    moduleStereoMode,
    moduleRate,
    moduleRateSync,
    moduleSlope,
    moduleDepth,
    moduleLevel,
    moduleSyncOn,
    numModuleParameters
};
