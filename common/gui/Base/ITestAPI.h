#pragma once
#include <string>

// What an instrument offers the maker's test software, which reaches it
// through the host's vendor-specific requests: named test values and
// functions, and walking, loading and naming the presets of the library by
// preset id.
class ITestAPI
{
public:
    virtual ~ITestAPI() = default;
    virtual bool isTestAPISupported() = 0;
    virtual float getTestParameter(const char* name) = 0;
    virtual bool setTestParameter(const char* name, float value) = 0;
    // The preset after `id` in library order; -1 after the last one.
    virtual int getNextPresetID(int id) const = 0;
    virtual int loadPreset(int id) = 0;
    virtual std::string getPresetName(int id) = 0;
    virtual float invokeFunction(const char* name, float value) = 0;
};
