#pragma once
#include <juce_core/juce_core.h>

// Something stored in one file of its own.
class SaveableInterface
{
public:
    virtual void load(const juce::File& file) = 0;
    virtual void save(const juce::File& file) = 0;

protected:
    ~SaveableInterface() = default;
};
