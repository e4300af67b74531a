#pragma once

#include "VersionFinder.h"

#include <memory>
#include <vector>

namespace Tobrisk::UpdateManager {

// A product's finders, asked in order; the first that finds a version wins.
class VersionFinderSet : public VersionFinder {
public:
    void Add(std::unique_ptr<VersionFinder> finder) { mFinders.push_back(std::move(finder)); }
    std::size_t Size() const { return mFinders.size(); }
    // "unknown" when the product is there without a readable version,
    // "not_installed" when nothing of it was found.
    bool Get(std::string& version, bool& exists) const override;

private:
    std::vector<std::unique_ptr<VersionFinder>> mFinders;
};

} // namespace Tobrisk::UpdateManager
