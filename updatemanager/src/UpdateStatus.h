#pragma once

#include <cstdint>
#include <string>

namespace Tobrisk::UpdateManager {

// A product's update state.
enum UpdateStatus : std::int32_t {
    kStatusUnknown = 0,            // no usable latest version
    kStatusUpToDate = 1,           // installed version is the latest
    kStatusUpdateNeeded = 2,       // newer version, nothing downloaded
    kStatusDownloadInProgress = 3, // download running
    kStatusDownloadPaused = 4,     // partial file present, download can resume
    kStatusDownloadError = 5,      // download failed
    kStatusInstallerAvailable = 6, // complete, verified installer file present
    kStatusInstallerStart = 7,     // install requested, not yet queued
    kStatusInstallInProgress = 8,  // queued or running on the install thread
    kStatusInstallComplete = 9,    // install finished successfully
    kStatusOsNotSupported = 10,    // the latest release does not support this system
    kStatusError = 11,             // an install failed
};

std::string ToString(UpdateStatus status);

} // namespace Tobrisk::UpdateManager
