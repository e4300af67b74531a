#pragma once

#include <string>

namespace Tobrisk::UpdateManager {

// The four events of the update manager: plain records.

struct ProductListChangedEvent {
};

struct ProductChangedEvent {
    std::string sku;
    std::string type;
};

struct DownloadProgressEvent {
    std::string sku;
    std::string type;
    double progress = 0.0; // fraction while running; 100.0 once verified
    bool completed = false;
};

struct InstallFinishedEvent {
    std::string sku;
    std::string type;
    bool success = false;
};

} // namespace Tobrisk::UpdateManager
