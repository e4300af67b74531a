#pragma once

#include <string>

namespace Tobrisk {

// Known folders a scan rule may start from.
enum Location {
    kLocationData = 0,
    kLocationProgramFiles86 = 1,
    kLocationProgramFiles64 = 2,
    kLocationDesktop = 3,
    kLocationDownloads = 4,
    kLocationUser = 5,
    kLocationRoot = 6,
};

// The folder of a known location, with its separator; false for a value
// outside the table. On Linux the data location is the user's data folder
// ($XDG_DATA_HOME or ~/.local/share), under which the plug-in keeps its data
// root; the two program-files locations are the library folders /usr/lib and
// /usr/local/lib; downloads is the download folder the updater uses.
bool GetLocation(Location location, std::string& folder);

} // namespace Tobrisk
