#pragma once

#include "IOsVersionProvider.h"

namespace Tobrisk::Testing {

// An operating system that always reports the version it was given.
class FixedOs : public UpdateManager::IOsVersionProvider {
public:
    explicit FixedOs(UpdateManager::OsVersion version) : mVersion(version) {}
    UpdateManager::OsVersion GetOsVersion() const override { return mVersion; }

private:
    UpdateManager::OsVersion mVersion;
};

} // namespace Tobrisk::Testing
