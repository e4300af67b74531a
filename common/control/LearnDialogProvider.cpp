/*
 * Holds the installed provider pointer; Current falls back to a JUCE provider built on first use.
 */
#include "LearnDialogProvider.h"

#include "JuceLearnDialogProvider.h"

namespace
{
LearnDialogProvider* sInstalled = nullptr;
}

LearnDialogProvider& LearnDialogProvider::Current()
{
    static JuceLearnDialogProvider sJuce;
    return sInstalled != nullptr ? *sInstalled : sJuce;
}

void LearnDialogProvider::SetCurrent(LearnDialogProvider* provider)
{
    sInstalled = provider;
}
