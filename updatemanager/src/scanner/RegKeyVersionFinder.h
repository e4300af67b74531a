#pragma once

#include "VersionFinder.h"

namespace Tobrisk::UpdateManager {

// A registry-key rule of the definition format. Linux has no registry: the
// finder exists so that such rules load, and it never finds anything.
class RegKeyVersionFinder : public VersionFinder {
public:
    RegKeyVersionFinder(const std::wstring& key, const std::wstring& second, const std::wstring& third);
    bool Get(std::string& version, bool& exists) const override;

private:
    std::wstring mKeyPath;
    std::wstring mKeyName;
    std::wstring mSecond;
    std::wstring mThird;
    std::wstring mSpare;
};

} // namespace Tobrisk::UpdateManager
