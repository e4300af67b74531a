// updater: brings one product up to date, then starts the command given
// after "--" in place of itself.
//
//   updater --product-sku SKU [--server HOST[:PORT]] [-- COMMAND [ARG ...]]

#include "JUCEUpdaterApplication.h"
#include "Relaunch.h"

#include <cstdlib>

int main(int argc, char* argv[])
{
    using Tobrisk::Updater::JUCEUpdaterApplication;
    JUCEUpdaterApplication::sArguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    juce::JUCEApplicationBase::createInstance = &Tobrisk::juce_CreateApplication;
    const int status = juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
    if (JUCEUpdaterApplication::sShouldRelaunch && !JUCEUpdaterApplication::sRelaunchCommandLine.empty()) {
        Tobrisk::Updater::Relaunch::Exec(JUCEUpdaterApplication::sRelaunchCommandLine);
        std::exit(JUCEUpdaterApplication::kStartFailureStatus);
    }
    Tobrisk::Updater::Relaunch::EndLogging();
    return status;
}
