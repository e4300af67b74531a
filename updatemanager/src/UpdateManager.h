#pragma once

#include "EventSource.h"
#include "HttpClient.h"
#include "IOsVersionProvider.h"
#include "NetworkLimits.h"
#include "ProductDescription.h"
#include "ProductModel.h"
#include "Scanner.h"
#include "UpdateEvents.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <utility>

namespace Tobrisk::UpdateManager {

// The resources server asked when none is given: a placeholder that no
// resolver answers (the ".invalid" domain), until the real host is known.
// The updater's "--server" option names the server to use.
constexpr const char* kProdServer = "resources.tobrisk.invalid";

// The update engine: one table of products, each with its description,
// installer and downloader. Its owner calls ProcessState and
// ProcessCompletedInstallers regularly, and every operation and event runs
// on the owner's thread; only the request of StartAddProduct runs on a
// thread of its own, and its result enters the table on the owner's thread.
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
                  std::chrono::milliseconds httpTimeout = HttpClient::kTimeout, const NetworkLimits& limits = {});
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
    // AddProduct in two steps, so that the owner's thread never waits on the
    // server: the description is fetched on a thread of its own, and
    // FinishAddProduct, called on the owner's thread, enters the product
    // once it is there (true) or says that it is still on its way (false).
    void StartAddProduct(const Key& key, const std::string& localVersion);
    bool FinishAddProduct();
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
    // What the server said about one product.
    struct Fetched {
        Key key;
        std::string localVersion;
        bool unreachable = false;      // the server did not answer: ask it nothing more in this pass
        bool described = false;        // description holds the server's valid description
        ProductDescription description;
    };

    void ProcessProductInfo(const std::map<Key, std::string>& localVersions);
    // The description's URL; empty for a SKU the server is never asked about.
    std::string DescriptionUrl(const Key& key) const;
    // Safe on any thread: touches nothing of the manager.
    static Fetched FetchDescription(const Key& key, const std::string& localVersion, const std::string& url, class HttpResourceClient& client);
    void EnterDescription(const Fetched& fetched);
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
    NetworkLimits mLimits;
    const IOsVersionProvider* mOsVersion;
    std::future<Fetched> mPendingProduct;
};

} // namespace Tobrisk::UpdateManager
