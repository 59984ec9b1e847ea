// The VST2 plug-in side is built on Debian's fst-dev headers; this folder maps the include
// names that the toolkit's wrappers use onto them.
#pragma once
#include <pluginterfaces/fst/aeffect.h>
