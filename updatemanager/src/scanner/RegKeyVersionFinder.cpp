/*
 * Splits the key at its last "/" or "\", so "A\B\C" gives path "A\B" and name "C"; a key with
 * neither is all name. Get always reports nothing found.
 */
#include "RegKeyVersionFinder.h"

namespace Tobrisk::UpdateManager {

RegKeyVersionFinder::RegKeyVersionFinder(const std::wstring& key, const std::wstring& second, const std::wstring& third)
    : mSecond(second), mThird(third)
{
    const std::wstring::size_type split = key.find_last_of(L"/\\");
    mKeyPath = split == std::wstring::npos ? std::wstring() : key.substr(0, split);
    mKeyName = split == std::wstring::npos ? key : key.substr(split + 1);
}

bool RegKeyVersionFinder::Get(std::string&, bool& exists) const
{
    exists = false;
    return false;
}

} // namespace Tobrisk::UpdateManager
