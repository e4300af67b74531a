#pragma once

#include "IOsVersionProvider.h"

#include <string>

namespace Tobrisk::UpdateManager {

// On Linux the system version a release supports is the kernel's: the
// release text of uname(2) ("6.1.0-13-amd64") read as major.minor.patch.
class UnameOsVersionProvider : public IOsVersionProvider {
public:
    OsVersion GetOsVersion() const override;

    // Leading numbers of up to three dot-separated parts; anything after the
    // digits of a part ends the reading. A text without "major.minor" gives 0.0.0.
    static OsVersion ParseRelease(const std::string& release);

    static const UnameOsVersionProvider& Instance();
};

} // namespace Tobrisk::UpdateManager
