#pragma once

// Told when a list of the preset tree changed; the preset face of every
// plug-in instance implements it. The tree never deletes a listener.
class PresetTreeListener
{
public:
    virtual ~PresetTreeListener() = default;
    virtual void BankListChanged() = 0;
    virtual void SubBankListChanged() = 0;
    virtual void PresetListChanged() = 0;
};
