#pragma once

#include "IOsVersionProvider.h"
#include "UnameOsVersionProvider.h"

#include <cstdint>
#include <string>

namespace Tobrisk::UpdateManager {

// What the updater knows about one product: the version installed here and
// the latest release the resources server offers.
struct ProductDescription {
    std::string mLocalVersion;     // the version installed locally, from the caller
    std::string mName;             // "name"
    std::string mSku;              // the requested SKU
    std::string mType;             // the product type ("soft")
    std::string mVersion;          // "version": the latest version
    std::string mPermalink;        // "permalink": URL of the installer file
    std::string mProductPage;      // product page URL
    std::string mReleaseNotes;     // file URL of the stored release notes, or empty
    std::string mOsMinVersion;     // lowest supported system version, or empty
    std::string mOsMaxVersion;     // highest supported system version, or empty
    std::string mOsDisplayVersion; // system versions as text for people; never compared
    std::int64_t mSize = 0;        // installer size in bytes, 0 when unknown
    std::string mChecksum;         // MD5 of the installer, hexadecimal, or empty
    std::string mSha256;           // SHA-256 of the installer, hexadecimal, or empty

    // A dotted version packed as four 16-bit fields, highest first; 0 for
    // anything that is no version.
    static std::uint64_t StringVersionToInt(const std::string& version);

    // Whether the running system lies within the release's supported range;
    // an unknown system version counts as supported.
    bool IsOsSupported(const IOsVersionProvider& os = UnameOsVersionProvider::Instance()) const;
};

} // namespace Tobrisk::UpdateManager
