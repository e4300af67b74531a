#pragma once

#include "DownloaderBackgrounder.h"
#include "Installer.h"
#include "NetworkLimits.h"
#include "ProductDescription.h"

#include <chrono>
#include <memory>
#include <string>

namespace Tobrisk::UpdateManager {

// One product of the update manager: what the server says about it, its
// installer file and install, and its background downloader. It stays at one
// address for its life, since the install thread holds its installer.
struct ProductModel {
    ProductModel(const std::string& name, std::chrono::milliseconds httpTimeout, const NetworkLimits& limits)
        : downloader(std::make_shared<DownloaderBackgrounder>(name, httpTimeout, limits))
    {
    }
    ProductModel(const ProductModel&) = delete;
    ProductModel& operator=(const ProductModel&) = delete;

    ProductDescription description;                       // latest release and local version
    Installer installer;                                  // installer file, status, install
    std::shared_ptr<DownloaderBackgrounder> downloader;   // this product's download worker
};

} // namespace Tobrisk::UpdateManager
