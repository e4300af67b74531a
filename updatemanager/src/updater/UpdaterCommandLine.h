#pragma once

#include <string>
#include <vector>

namespace Tobrisk::Updater {

// The updater's command line:
//   updater --product-sku SKU [--server HOST[:PORT]] [-- COMMAND [ARG ...]]
// Everything after "--" is the command started once the update is installed,
// kept as the separate arguments it was given.
struct UpdaterCommandLine {
    static constexpr const char* kSkuOption = "--product-sku";
    static constexpr const char* kServerOption = "--server";
    static constexpr const char* kRelaunchSeparator = "--";
    static constexpr const char* kUsageLine = "Usage: updater --product-sku SKU [-- RELAUNCH_ARG [RELAUNCH_ARG ...]]";
    static constexpr const char* kExampleLine =
        "Example: updater --product-sku myproduct -- \"/Application/Tobrisk/My Product.app\" myarg1 myarg2";

    std::string sku;                   // empty when not given
    std::string server;                // empty: the default resources server
    std::vector<std::string> relaunch; // program path, then its arguments
    bool skuExpected = false;          // "--product-sku" was the last argument

    // The arguments after the program name, in order; unrecognised ones
    // before "--" are ignored.
    static UpdaterCommandLine Parse(const std::vector<std::string>& arguments);

    bool IsUsable() const { return !skuExpected && !sku.empty(); }
};

} // namespace Tobrisk::Updater
