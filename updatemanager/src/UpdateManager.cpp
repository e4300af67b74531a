/*
 * Keeps one ProductModel per (SKU, type) key and carries each product from its server description
 * through download to install. Update and AddProduct gather local versions, fetch each
 * latest-release description on the calling thread, enter it into mProducts and refresh the
 * installers, which sends change events. StartAddProduct and FinishAddProduct do one such fetch on
 * a std::async task that is polled without blocking. Downloads and installs advance only through
 * polling: ProcessState turns each background downloader's state and each installer's status into
 * the next status and event, and ProcessCompletedInstallers collects installers the install thread
 * has finished.
 */
#include "UpdateManager.h"

#include "CLog.h"
#include "CTiming.h"
#include "DownloadLocation.h"
#include "HttpResourceClient.h"
#include "InstallThread.h"
#include "ProductDescriptionFactory.h"
#include "ProductResources.h"
#include "ProductType.h"
#include "QuotedPath.h"
#include "UnameOsVersionProvider.h"

#include <algorithm>
#include <sstream>

namespace Tobrisk::UpdateManager {

namespace fs = std::filesystem;

namespace {
constexpr double kVerifiedProgress = 100.0;
} // namespace

// The download directory starts at DownloadLocation::Folder(), and the OS version source is what
// RefreshProduct checks each description's OS support against.
UpdateManager::UpdateManager(const fs::path& scannerPath, const std::string& server, const std::string& platform,
                             std::chrono::milliseconds httpTimeout, const NetworkLimits& limits)
    : mScanner(scannerPath), mServer(server), mPlatform(platform), mDownloadDirectory(DownloadLocation::Folder()), mHttpTimeout(httpTimeout),
      mLimits(limits), mOsVersion(&UnameOsVersionProvider::Instance())
{
    Log(kLogUpdateManager, kLogInfo, " Initialize UpdateManager");
}

UpdateManager::~UpdateManager()
{
    Log(kLogUpdateManager, kLogInfo, " Terminate UpdateManager");
    // Every queued install ends before the products that own the installers.
    CSingleton<InstallThread>::Destroy();
    mProducts.clear();
}

// The file lies under the current download directory, so a new directory changes every product's
// file on the next refresh, except for busy installers.
std::string UpdateManager::GetOutputFileFromUrl(const std::string& url) const
{
    return DownloadLocation::FileFor(mDownloadDirectory, url);
}

// Only products the scanner finds are fetched and entered, but all products, including ones
// entered earlier and no longer found, are refreshed.
void UpdateManager::Update()
{
    Log(kLogUpdateManager, kLogInfo, "Create update manager data");
    ProcessProductInfo(mScanner.Scan());
    UpdateProductStatus(mProducts.begin(), mProducts.end());
}

// For software the local version is rescanned. For other types the stored local version is reused,
// so an unknown non-software key leaves the map empty of work and nothing is entered or refreshed.
void UpdateManager::Update(const Key& key)
{
    std::map<Key, std::string> versions;
    if (key.second == ProductType::kSoft)
        versions[key] = mScanner.Scan(key.first).second;
    else if (const auto found = mProducts.find(key); found != mProducts.end())
        versions[key] = found->second.description.mLocalVersion;
    ProcessProductInfo(versions);
    if (const auto found = mProducts.find(key); found != mProducts.end())
        UpdateProductStatus(found, std::next(found));
}

// Runs the network fetch on the calling thread, bounded by the client's timeout and the
// description deadline, unless offline mode is set.
void UpdateManager::AddProduct(const Key& key, const std::string& localVersion)
{
    ProcessProductInfo({{key, localVersion}});
    if (const auto found = mProducts.find(key); found != mProducts.end())
        UpdateProductStatus(found, std::next(found));
}

// The URL is chosen here, on the caller's thread; offline mode gives an empty URL, and
// FetchDescription then returns at once without the network. The task captures values only, not
// this. Assigning over a still-running earlier future waits for that earlier fetch, as the
// destructor of a std::async future does, and drops its result.
void UpdateManager::StartAddProduct(const Key& key, const std::string& localVersion)
{
    const std::string url = mOnlineMode ? DescriptionUrl(key) : std::string();
    mPendingProduct = std::async(std::launch::async, [key, localVersion, url, timeout = mHttpTimeout, deadline = mLimits.descriptionDeadline] {
        HttpResourceClient client(timeout);
        client.Within(deadline);
        return FetchDescription(key, localVersion, url, client);
    });
}

// Returns false while the fetch runs, and true when nothing is pending or the result has been
// entered and refreshed; get() invalidates the future, so later calls return true at once.
bool UpdateManager::FinishAddProduct()
{
    if (!mPendingProduct.valid())
        return true;
    if (mPendingProduct.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    const Fetched fetched = mPendingProduct.get();
    EnterDescription(fetched);
    if (const auto found = mProducts.find(fetched.key); found != mProducts.end())
        UpdateProductStatus(found, std::next(found));
    return true;
}

// One client, set up once with the description deadline, serves every key of the batch.
void UpdateManager::ProcessProductInfo(const std::map<Key, std::string>& localVersions)
{
    CTiming timing("ProcessProductInfo", true);
    Log(kLogUpdateManager, kLogInfo, " Getting descriptions for all products");
    // A local copy: once one fetch finds the server unreachable, the remaining keys are entered
    // with only SKU, type and local version instead of each waiting out its own timeout, and
    // mOnlineMode itself stays unchanged.
    bool online = mOnlineMode;
    HttpResourceClient client(mHttpTimeout);
    client.Within(mLimits.descriptionDeadline);
    for (const auto& [key, localVersion] : localVersions) {
        // The offline default: not described, so EnterDescription keeps only local data for this
        // key.
        Fetched fetched{key, localVersion, false, false, {}};
        if (online) {
            fetched = FetchDescription(key, localVersion, DescriptionUrl(key), client);
            online = !fetched.unreachable;
        }
        EnterDescription(fetched);
    }
}

std::string UpdateManager::DescriptionUrl(const Key& key) const
{
    // A refused SKU gives no path, and nothing is asked of the server.
    const std::string path = ProductResources::CreatePath(key.first, key.second, mPlatform, kLatestVersion);
    return path.empty() ? std::string() : mServer + path;
}

// Three outcomes: described, with the factory's description filled in; not described and marked
// unreachable, only on a connection failure; or not described for any other reason (empty URL, no
// or bad JSON, invalid resources or description), after which the key is still entered with its
// local data.
UpdateManager::Fetched UpdateManager::FetchDescription(const Key& key, const std::string& localVersion, const std::string& url,
                                                       HttpResourceClient& client)
{
    Fetched fetched{key, localVersion, false, false, {}};
    if (url.empty())
        return fetched;
    boost::property_tree::ptree tree;
    if (client.Get(url, tree, {})) {
        const ProductResources resources(tree);
        if (!resources.IsValidResources()) {
            Log(kLogUpdateManager, kLogWarning, " Could not get product information for ", key.first, ": invalid resource data");
            return fetched;
        }
        const boost::property_tree::ptree properties = resources.GetProductProperties();
        fetched.described = ProductDescriptionFactory().Create(key.first, key.second, localVersion, properties, fetched.description);
        if (!fetched.described)
            Log(kLogUpdateManager, kLogWarning, " Could not get product information for ", key.first, ": invalid description data");
    } else if (client.GetResult() == HttpClient::kResultConnectionFailed) {
        // Only a connection failure marks the server unreachable and stops later fetches in the
        // batch; other HTTP failures affect this key alone.
        Log(kLogUpdateManager, kLogError, " Could not connect to resources server.");
        fetched.unreachable = true;
    } else {
        Log(kLogUpdateManager, kLogError, " Could not get product information for ", key.first,
            ": invalid response (no response or invalid json format");
    }
    return fetched;
}

void UpdateManager::EnterDescription(const Fetched& fetched)
{
    const Key& key = fetched.key;
    // A product is created on first sight, built in place because ProductModel can be neither
    // copied nor moved; its downloader is named type/SKU, so key {X1, firmware} gives
    // "firmware/X1".
    auto found = mProducts.find(key);
    if (found == mProducts.end())
        found = mProducts
                    .emplace(std::piecewise_construct, std::forward_as_tuple(key),
                             std::forward_as_tuple(key.second + "/" + key.first, mHttpTimeout, mLimits))
                    .first;
    ProductDescription& description = found->second.description;
    // A described fetch replaces the whole description. Otherwise only SKU, type and local version
    // are overwritten, and server fields from an earlier successful fetch stay.
    if (fetched.described) {
        description = fetched.description;
        return;
    }
    description.mSku = key.first;
    description.mType = key.second;
    description.mLocalVersion = fetched.localVersion;
}

// The first refresh initialises the installer from the description and always sends
// ProductChangedEvent. Later refreshes recompute the status without an event, and move the
// installer to a new URL or file only when no download or install is running or paused, so a
// transfer keeps its file. Either way, an update the OS cannot run shows as kStatusOsNotSupported
// instead of kStatusUpdateNeeded.
void UpdateManager::RefreshProduct(const Key& key, ProductModel& product)
{
    const ProductDescription& description = product.description;
    Installer& installer = product.installer;
    const std::string file = GetOutputFileFromUrl(description.mPermalink);
    if (!installer.IsInitialized()) {
        installer.Init(description.mPermalink, file, kStatusUnknown, description.mLocalVersion, description.mVersion);
        if (installer.GetStatus() == kStatusUpdateNeeded && !description.IsOsSupported(*mOsVersion))
            installer.SetStatus(kStatusOsNotSupported);
        EventSource<ProductChangedEvent>::Notify({key.first, key.second});
        return;
    }
    const UpdateStatus status = installer.GetStatus();
    const bool busy = status == kStatusDownloadInProgress || status == kStatusDownloadPaused || status == kStatusInstallerStart ||
                      status == kStatusInstallInProgress;
    if ((installer.GetDownloadURL() != description.mPermalink || installer.GetFile() != file) && !busy)
        installer.SetURLAndFile(description.mPermalink, file);
    installer.ComputeStatus(description.mLocalVersion, description.mVersion);
    if (installer.GetStatus() == kStatusUpdateNeeded && !description.IsOsSupported(*mOsVersion))
        installer.SetStatus(kStatusOsNotSupported);
}

// Refreshes the half-open range [first, last); callers pass found and next(found) for one product.
// One ProductListChangedEvent follows, even for an empty range.
void UpdateManager::UpdateProductStatus(Products::iterator first, Products::iterator last)
{
    for (auto product = first; product != last; ++product)
        RefreshProduct(product->first, product->second);
    LogData();
    EventSource<ProductListChangedEvent>::Notify({});
}

// The status is recomputed first from the local and latest versions. A failed earlier download, or
// any download when restart is set, is cancelled, which stops the worker and deletes its files.
// After that a download starts only from kStatusUpdateNeeded, kStatusDownloadPaused or
// kStatusDownloadError, while restart accepts any status.
bool UpdateManager::LaunchDownload(const Key& key, bool restart)
{
    const auto found = mProducts.find(key);
    if (found == mProducts.end()) {
        Log(kLogUpdateManager, kLogError, "Could not find product info for ", key.first, " while launching download");
        return false;
    }
    ProductModel& product = found->second;
    const ProductDescription& description = product.description;
    product.installer.ComputeStatus(description.mLocalVersion, description.mVersion);
    if (product.installer.GetStatus() == kStatusDownloadError || restart)
        CancelDownload(key);
    const UpdateStatus status = product.installer.GetStatus();
    if (!restart && status != kStatusUpdateNeeded && status != kStatusDownloadPaused && status != kStatusDownloadError) {
        Log(kLogUpdateManager, kLogWarning, " Attempt to launch download for ", description.mName, " (", key.second, "/", key.first,
            ") but status is ", ToString(status));
        return false;
    }
    const fs::path file = product.installer.GetFile();
    if (file.empty()) {
        Log(kLogUpdateManager, kLogError, "No acceptable file name in ", description.mPermalink);
        return false;
    }
    const fs::path folder = file.parent_path();
    std::error_code error;
    // Only one missing level is created, and only when its parent already is a directory; a folder
    // whose parent is also missing is not created here and the download still starts.
    if (!folder.empty() && !fs::exists(folder, error) && fs::is_directory(folder.parent_path(), error)) {
        if (!fs::create_directory(folder, error)) {
            Log(kLogUpdateManager, kLogError, "Can't create download dir '", QuotedPath(folder), "'", error ? ": " + error.message() : ".");
            return false;
        }
    }
    Log(kLogUpdateManager, kLogInfo, " Launch download for ", description.mName, " (", key.second, "/", key.first, ")");
    DownloaderBackgrounder::Data data;
    data.url = product.installer.GetDownloadURL();
    data.file = file.string();
    data.checksum = description.mChecksum;
    data.sha256 = description.mSha256;
    data.size = description.mSize;
    data.startingPosition = static_cast<std::int64_t>(product.installer.GetStartingPosition());
    product.downloader->StartDownload(data);
    // From this status on, each ProcessState pass polls this product's downloader.
    product.installer.SetStatus(kStatusDownloadInProgress);
    return true;
}

// Products whose status allows no download only log a warning and are skipped.
void UpdateManager::LaunchDownload()
{
    for (auto& entry : mProducts)
        LaunchDownload(entry.first, false);
}

// The installer status is left unchanged here; ProcessState later reads the downloader's state.
bool UpdateManager::StopDownload(const Key& key, bool wait)
{
    const auto found = mProducts.find(key);
    if (found == mProducts.end()) {
        Log(kLogUpdateManager, kLogError, "Could not find product info for ", key.first, " while stopping download");
        return false;
    }
    Log(kLogUpdateManager, kLogInfo, "Stop download for ", found->second.description.mName, " (", key.first, ")");
    found->second.downloader->StopDownload(wait);
    return true;
}

// The worker is stopped and waited for before its files are removed. Removing a missing file is no
// error, so a partly cleaned state still succeeds; on a removal error false is returned and the
// status is not recomputed.
bool UpdateManager::CancelDownload(const Key& key)
{
    if (!StopDownload(key, true))
        return false;
    ProductModel& product = mProducts.at(key);
    std::error_code error;
    fs::remove(product.installer.GetFile(), error);
    // The confirm file is removed only if removing the download file raised no error.
    if (!error)
        fs::remove(product.installer.GetConfirmFile(), error);
    if (error)
        return false;
    product.installer.ComputeStatus(product.description.mLocalVersion, product.description.mVersion);
    return true;
}

// Reads the downloader's live state, not the installer status that ProcessState updates only on
// its passes.
bool UpdateManager::IsDownloading(const Key& key) const
{
    const auto found = mProducts.find(key);
    return found != mProducts.end() && found->second.downloader->GetStatus() == DownloaderBackgrounder::kStateDownloading;
}

bool UpdateManager::LaunchInstall(const Key& key, bool silent)
{
    const auto found = mProducts.find(key);
    if (found == mProducts.end()) {
        Log(kLogUpdateManager, kLogWarning, "Could not find product info for ", key.first, " while launching install");
        return false;
    }
    Installer& installer = found->second.installer;
    if (installer.GetStatus() != kStatusInstallerAvailable) {
        Log(kLogUpdateManager, kLogWarning, "Attempt to launch installer for ", found->second.description.mName, " (", key.first,
            ") but installer is not available.");
        return false;
    }
    installer.SetSilent(silent);
    // Only marks the installer; the install itself starts on the next ProcessState pass, on the
    // thread that calls it.
    installer.SetStatus(kStatusInstallerStart);
    return true;
}

// Idle changes nothing and downloading only reports progress. Verified confirms the file with the
// downloader's checksum, makes the installer available and reports completion. Failed gives
// kStatusDownloadError, and any other state counts as paused.
UpdateStatus UpdateManager::ProcessDownloadState(const Key& key, ProductModel& product)
{
    Installer& installer = product.installer;
    const int state = product.downloader->GetStatus();
    switch (state) {
    case DownloaderBackgrounder::kStateIdle:
        break;
    case DownloaderBackgrounder::kStateDownloading:
        EventSource<DownloadProgressEvent>::Notify({key.first, key.second, product.downloader->GetProgress(), false});
        break;
    case DownloaderBackgrounder::kStateVerified:
        installer.ConfirmDownload(product.downloader->GetChecksum());
        installer.SetStatus(kStatusInstallerAvailable);
        EventSource<DownloadProgressEvent>::Notify({key.first, key.second, kVerifiedProgress, true});
        // RefreshProduct does not move a busy installer, so when the permalink changed during this
        // download the product is refreshed again, now not busy, to take the new URL.
        if (product.description.mPermalink != installer.GetDownloadURL())
            Update(key);
        break;
    case DownloaderBackgrounder::kStateFailed:
        installer.SetStatus(kStatusDownloadError);
        break;
    default:
        installer.SetStatus(kStatusDownloadPaused);
        break;
    }
    return installer.GetStatus();
}

// Each call looks at every product once and then reports any status change as ProductChangedEvent.
void UpdateManager::ProcessState()
{
    for (auto& [key, product] : mProducts) {
        Installer& installer = product.installer;
        const UpdateStatus old = installer.GetStatus();
        switch (old) {
        case kStatusDownloadInProgress:
            // With no downloader, or a state numbered above kStateFailed, the product is left
            // untouched on this pass, and no change event is sent.
            if (!product.downloader || product.downloader->GetStatus() > DownloaderBackgrounder::kStateFailed)
                continue;
            ProcessDownloadState(key, product);
            break;
        case kStatusDownloadPaused:
        // Paused and available installers are recomputed on every pass from the current local and
        // latest versions.
        case kStatusInstallerAvailable:
            installer.ComputeStatus(product.description.mLocalVersion, product.description.mVersion);
            break;
        case kStatusInstallerStart:
            installer.StartInstall();
            break;
        // The event is sent again on every pass for as long as the status stays complete.
        case kStatusInstallComplete:
            EventSource<ProductChangedEvent>::Notify({key.first, key.second});
            break;
        // Skips the change check below, so this status never sends an event from here.
        case kStatusOsNotSupported:
            continue;
        default:
            break;
        }
        const UpdateStatus now = installer.GetStatus();
        // A verified download can thus send both a progress event and a change event in one pass.
        if (now != old) {
            Log(kLogUpdateManager, kLogInfo, "State for product ", product.description.mSku, " (", product.description.mType, ") switch from ",
                ToString(old), " to ", ToString(now));
            EventSource<ProductChangedEvent>::Notify({key.first, key.second});
        }
    }
}

// At most one finished installer is handled per call, so polling drains the install thread's queue
// over several calls.
void UpdateManager::ProcessCompletedInstallers()
{
    InstallThread* thread = CSingleton<InstallThread>::getInstance();
    if (!thread->HasOutputCommand())
        return;
    Installer* finished = thread->PopOutputCommand();
    if (finished == nullptr)
        return;
    // The installer is matched back to its product by address, which holds because map nodes never
    // move and ProductModel cannot be copied.
    const auto owner = std::find_if(mProducts.begin(), mProducts.end(), [&](const auto& entry) { return &entry.second.installer == finished; });
    if (owner == mProducts.end()) {
        Log(kLogUpdateManager, kLogError, " Could not find product information for ", finished->GetFile().string(), " to process completed installer");
        return;
    }
    const UpdateStatus installStatus = finished->GetStatus();
    Log(kLogUpdateManager, kLogInfo, "Installation of ", owner->second.description.mName, finished->GetFile().string(), " complete with status ",
        ToString(installStatus));
    // Built from the description's SKU and type rather than the map key; Update(key) below rescans
    // and refreshes this product.
    const Key key(owner->second.description.mSku, owner->second.description.mType);
    EventSource<ProductChangedEvent>::Notify({key.first, key.second});
    Update(key);
    const auto refreshed = mProducts.find(key);
    // Reached when no entry has that key, as for a non-software key that Update cannot add.
    if (refreshed == mProducts.end()) {
        Log(kLogUpdateManager, kLogError, "Product '", key.first, "' disapeared after install.");
        EventSource<InstallFinishedEvent>::Notify({key.first, key.second, false});
        return;
    }
    // An install that completed but left the rescanned product not up to date counts as failed,
    // e.g. when the local version did not change.
    const bool success = installStatus == kStatusInstallComplete && refreshed->second.installer.GetStatus() == kStatusUpToDate;
    EventSource<InstallFinishedEvent>::Notify({key.first, key.second, success});
    Log(kLogUpdateManager, kLogNotice, "Install of product '", key.second, "/", key.first, "' ", success ? "succeeded" : "failed or was cancelled");
}

bool UpdateManager::SetDownloadDirectory(const std::string& directory)
{
    if (directory == mDownloadDirectory)
        return true;
    for (const auto& entry : mProducts) {
        const UpdateStatus status = entry.second.installer.GetStatus();
        // A paused download does not block the change, and RefreshProduct keeps its old file,
        // since it counts paused as busy.
        if (status == kStatusDownloadInProgress || status == kStatusInstallerStart || status == kStatusInstallInProgress)
            return false;
    }
    mDownloadDirectory = directory;
    UpdateProductStatus(mProducts.begin(), mProducts.end());
    return true;
}

void UpdateManager::LogData() const
{
    // Returns before formatting anything unless the update manager's debug logging is wanted.
    if (!CSingleton<CLog>::getInstance()->IsWanted(kLogUpdateManager, kLogDebug))
        return;
    Log(kLogUpdateManager, kLogDebug, "  Local computed data:");
    for (const auto& [key, product] : mProducts) {
        const ProductDescription& d = product.description;
        Log(kLogUpdateManager, kLogDebug, "Data for ", d.mName, ":", "\n  URL:            ", product.installer.GetDownloadURL(),
            "\n  SKU:            ", d.mSku, "\n  Type:           ", d.mType, "\n  Local version:  ", d.mLocalVersion,
            "\n  Latest Version: ", d.mVersion, "\n  Installer File: ", product.installer.GetFile().string(), "\n  Status:         ",
            ToString(product.installer.GetStatus()));
    }
}

} // namespace Tobrisk::UpdateManager
