#pragma once
#include <juce_core/juce_core.h>

// Guards the bindings and ranges of every map in the process. It is always
// the innermost lock: a thread holding it takes no other control lock. The
// audio thread only tries it.
extern juce::CriticalSection gControlMapMutex;
