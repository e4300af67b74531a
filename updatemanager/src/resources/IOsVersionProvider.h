#pragma once

namespace Tobrisk::UpdateManager {

// The running system's version as three numbers; 0.0.0 when unknown.
struct OsVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
};

// Where the running system's version comes from; tests put a fixed one in.
class IOsVersionProvider {
public:
    virtual ~IOsVersionProvider() = default;
    virtual OsVersion GetOsVersion() const = 0;
};

} // namespace Tobrisk::UpdateManager
