#pragma once

#include "EventSource.h"
#include "HttpClient.h"
#include "IOsVersionProvider.h"
#include "ProductModel.h"
#include "Scanner.h"
#include "UpdateEvents.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace Tobrisk::UpdateManager {

// The resources server asked when none is given: a placeholder that no
// resolver answers (the ".invalid" domain), until the real host is known.
// The updater's "--server" option names the server to use.
constexpr const char* kProdServer = "resources.tobrisk.invalid";

// The update engine: one table of products, each with its description,
// installer and downloader. It has no thread of its own; its owner calls
// ProcessState and ProcessCompletedInstallers regularly, and every
// operation and event runs on the owner's thread.
class UpdateManager : public EventSource<ProductListChangedEvent>,
                      public EventSource<ProductChangedEvent>,
                      public EventSource<DownloadProgressEvent>,
                      public EventSource<InstallFinishedEvent> {
public:
    using Key = std::pair<std::string, std::string>;
    using Products = std::map<Key, ProductModel>;

    // The platform text the resources server knows this system by.
    static constexpr const char* kNativePlatform = "linux";
    static constexpr const char* kLatestVersion = "latest";

    UpdateManager(const std::filesystem::path& scannerPath, const std::string& server, const std::string& platform,
                  std::chrono::milliseconds httpTimeout = HttpClient::kTimeout);
    virtual ~UpdateManager();

    using EventSource<ProductListChangedEvent>::AddListener;
    using EventSource<ProductChangedEvent>::AddListener;
    using EventSource<DownloadProgressEvent>::AddListener;
    using EventSource<InstallFinishedEvent>::AddListener;
    using EventSource<ProductListChangedEvent>::RemoveListener;
    using EventSource<ProductChangedEvent>::RemoveListener;
    using EventSource<DownloadProgressEvent>::RemoveListener;
    using EventSource<InstallFinishedEvent>::RemoveListener;

    void Init() { Update(); }
    void Update();
    void Update(const Key& key);
    void Update(const std::string& sku, const std::string& type) { Update(Key(sku, type)); }
    void AddProduct(const Key& key, const std::string& localVersion);
    void AddProduct(const std::string& sku, const std::string& type, const std::string& localVersion) { AddProduct(Key(sku, type), localVersion); }
    const ProductModel& GetProduct(const Key& key) const { return mProducts.at(key); }
    const ProductModel& GetProduct(const std::string& sku, const std::string& type) const { return GetProduct(Key(sku, type)); }
    const Products& GetProducts() const { return mProducts; }

    bool LaunchDownload(const Key& key, bool restart);
    void LaunchDownload();
    bool StopDownload(const Key& key, bool wait);
    bool CancelDownload(const Key& key);
    bool IsDownloading(const Key& key) const;
    bool LaunchInstall(const Key& key, bool silent);

    void ProcessState();
    void ProcessCompletedInstallers();

    void SetOnlineMode(bool online) { mOnlineMode = online; }
    bool SetDownloadDirectory(const std::string& directory);
    // The running system's version for the supported-range check; the
    // provider must outlive the manager.
    void SetOsVersionProvider(const IOsVersionProvider& provider) { mOsVersion = &provider; }
    std::string GetOutputFileFromUrl(const std::string& url) const;

private:
    void ProcessProductInfo(const std::map<Key, std::string>& localVersions);
    void FetchDescription(const Key& key, const std::string& localVersion, class HttpResourceClient& client, bool& online);
    void UpdateProductStatus(Products::iterator first, Products::iterator last);
    void RefreshProduct(const Key& key, ProductModel& product);
    UpdateStatus ProcessDownloadState(const Key& key, ProductModel& product);
    void LogData() const;

    Scanner mScanner;
    std::string mServer;
    Products mProducts;
    bool mOnlineMode = true;
    std::string mPlatform;
    std::string mDownloadDirectory;
    std::chrono::milliseconds mHttpTimeout;
    const IOsVersionProvider* mOsVersion;
};

} // namespace Tobrisk::UpdateManager
