#pragma once
#include <string>
#include <vector>

class IAutoloaderSupport;
class PluginSpecific;

// Imports a list of bank files, one after the other, on the calling thread.
// A file is skipped when its bank is already loaded: looked up by the file's
// name and by the bank name the file holds, so a file whose stored name
// differs from its file name is not imported again at every start.
class BankAutoLoader
{
public:
    BankAutoLoader(IAutoloaderSupport* support, const std::vector<std::string>& files,
                   const PluginSpecific* specific);
    void run();

    // Whether the bank file's bank is already loaded.
    static bool IsLoaded(const IAutoloaderSupport& support, const PluginSpecific* specific,
                         const std::string& path);

private:
    IAutoloaderSupport* support_;
    const std::vector<std::string>& files_;
    const PluginSpecific* specific_;
};
