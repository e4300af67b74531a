#pragma once
#include <string>

class CCPFileIO;
class PluginSpecific;

// Bank files left in the autoload folder are imported by every new plug-in
// instance, each file whose bank is not in the library yet. The instrument
// base answers the three questions; loadNewBanksIfNeeded does the rest.
class IAutoloaderSupport
{
public:
    static constexpr const char* kAutoloadFolder = "autoload";

    // Whether the tree holds a real bank of exactly that name.
    virtual bool isBankLoaded(const char* name) const = 0;
    // Imports the open bank file into the tree, unless the tree, read again
    // under the data root's lock, already holds its bank: the check before
    // the import is only a first look.
    virtual bool importBank(CCPFileIO* file) = 0;
    // Absolute path of the autoload folder.
    virtual std::string getAutoLoadPath() const = 0;

    // Imports the new bank files of the autoload folder. Instances built at
    // the same time take turns, so a file is imported once.
    void loadNewBanksIfNeeded(const PluginSpecific& specific);

protected:
    ~IAutoloaderSupport() = default;
};
