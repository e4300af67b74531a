#include "JUCEUpdaterApplication.h"

#include "Relaunch.h"
#include "SkuRule.h"
#include "UpdaterCommandLine.h"

#include <cstdio>
#include <cstdlib>

namespace Tobrisk::Updater {

bool JUCEUpdaterApplication::sShouldRelaunch = false;
std::vector<std::string> JUCEUpdaterApplication::sRelaunchCommandLine;
std::vector<std::string> JUCEUpdaterApplication::sArguments;

JUCEUpdaterApplication::~JUCEUpdaterApplication()
{
    mLookAndFeel.reset();
    mWindow.reset();
}

void JUCEUpdaterApplication::initialise(const juce::String&)
{
    // The arguments one by one, as the system gave them: the joined command
    // line JUCE passes here would lose where each argument ends.
    const UpdaterCommandLine line = UpdaterCommandLine::Parse(sArguments);
    sRelaunchCommandLine = line.relaunch;
    if (!line.IsUsable()) {
        std::printf("%s\n%s\n", UpdaterCommandLine::kUsageLine, UpdaterCommandLine::kExampleLine);
        EndAtStartup();
    }
    if (!UpdateManager::SkuRule::IsValid(line.sku)) {
        std::fprintf(stderr, "%s\n", UpdateManager::SkuRule::Refusal(line.sku).c_str());
        EndAtStartup();
    }
    mLookAndFeel = std::make_unique<UpdaterLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel(mLookAndFeel.get());
    mWindow = std::make_unique<UpdaterWindow>(line.sku, line.server);
    if (!mWindow->Init())
        EndAtStartup();
}

void JUCEUpdaterApplication::EndAtStartup()
{
    mWindow.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    mLookAndFeel.reset();
    Relaunch::EndLogging();
    std::exit(kStartFailureStatus);
}

void JUCEUpdaterApplication::shutdown()
{
    if (mWindow) {
        sShouldRelaunch = mWindow->mShouldRelaunch;
        // A start that failed once the loop ran ends as one that failed before.
        if (mWindow->HasFailedToStart())
            setApplicationReturnValue(kStartFailureStatus);
        mWindow.reset();
    }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

} // namespace Tobrisk::Updater

namespace Tobrisk {

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new Updater::JUCEUpdaterApplication();
}

} // namespace Tobrisk
