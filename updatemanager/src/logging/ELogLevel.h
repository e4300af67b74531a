#pragma once

namespace Tobrisk {

// Severity of a log line; ordered, so a threshold admits every level at or above it.
enum ELogLevel : int {
    kLogDebug = 0,
    kLogInfo = 1,
    kLogNotice = 2,
    kLogWarning = 3,
    kLogError = 4,
    kLogExcept = 5,
    kLogAssert = 6,
};

constexpr int kLogLevelCount = 7;

// Level names as they appear in a line, indexed by the level.
extern const char* const DicoLog[kLogLevelCount];

// The categories the updater writes under, named once.
constexpr const char* kLogUpdateManager = "update_manager";
constexpr const char* kLogDownload = "download";
constexpr const char* kLogWeb = "web";
constexpr const char* kLogInstall = "install";
constexpr const char* kLogDescription = "description";
constexpr const char* kLogTiming = "timing";

} // namespace Tobrisk
