/*
 * Builds a sandbox for one updater test. It makes a folder tree, a gzipped tar image that holds
 * K2.pkg unless noPackage is set, and an install helper launcher. A test HTTP server answers the
 * description API and the image file as the ServerScript directs. A test either hands
 * Environment() to a child process or calls ApplyInProcess to set the same variables in its own
 * process. The destructor stops the server first and then restores what ApplyInProcess changed.
 * File requests are counted with an atomic counter that Answer advances.
 */
#include "UpdaterWorld.h"

#include "ExistingHelperLauncher.h"
#include "InstallerEnvironment.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <cstdlib>
#include <filesystem>

namespace Tobrisk::Testing {

namespace fs = std::filesystem;

namespace {
// The folders made under mFolder; Environment points the home and XDG variables at them, and
// target receives the install.
constexpr const char* kFolders[] = {"home", "config", "data", "cache", "runtime", "target", "build"};
constexpr std::size_t kFillerSize = 200000;
// Used as stallAfter for the second file answer.
constexpr std::size_t kStallOffset = 64;
// A dripping description is cut after this many bytes, so that even a
// client that waits for all of it is not held for long.
constexpr std::size_t kDripCut = 40;
} // namespace

// The order matters. The package is written before the image that embeds it, and mImage is read
// before the server exists, because Answer and Description use it.
UpdaterWorld::UpdaterWorld(const ServerScript& script) : mScript(script)
{
    for (const char* name : kFolders)
        fs::create_directory(mFolder / name);
    WriteTar(mFolder / "build/K2.pkg", {{kPayload, kPayloadContent, TarEntry::kFile}}, false);
    // Filler that does not compress, so that the image is large enough to be
    // cut in the middle of its transfer.
    std::string filler(kFillerSize, '\0');
    // A fixed seed makes the filler identical on every run. Each byte is the top 8 bits of the
    // next state of a linear congruential sequence.
    std::uint32_t seed = 12345;
    for (char& c : filler) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    std::vector<TarEntry> entries = {{"docs/filler.bin", filler, TarEntry::kFile}};
    if (!script.noPackage)
        entries.push_back({"K2.pkg", ReadFile(mFolder / "build/K2.pkg"), TarEntry::kFile});
    WriteTar(mFolder / "build/image.tar.gz", entries, true);
    mImage = ReadFile(mFolder / "build/image.tar.gz");
    mHelper = std::make_unique<TestHelperLauncher>(mFolder / "helper.sock");
    mServer = std::make_unique<TestHttpServer>([this](const TestRequest& request) { return Answer(request); });
}

UpdaterWorld::~UpdaterWorld()
{
    // The server stops before anything else, so no answer runs while the environment is being
    // restored.
    mServer.reset();
    // Puts back each variable ApplyInProcess changed, unsetting those saved as empty.
    for (const auto& [name, value] : mSaved) {
        if (value.empty())
            ::unsetenv(name.c_str());
        else
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Only a world that applied itself in process resets the installer environment.
    if (!mSaved.empty())
        UpdateManager::InstallerEnvironment::SetCurrent(nullptr);
}

std::string UpdaterWorld::Description() const
{
    std::string checksum;
    if (mScript.wrongChecksum) {
        // 32 hex zeros stand in for the image's MD5.
        checksum = std::string(32, '0');
    } else {
        Poco::MD5Engine engine;
        engine.update(mImage);
        checksum = Poco::DigestEngine::digestToHex(engine.digest());
    }
    // A single resource for K2 whose permalink points back at this server. mScript.extra is
    // spliced in before the closing brace, for example a platform_min_version field.
    return R"({"total": 1, "resources": [{"product_sku": "K2", "name": "Korvane2", "version": "2.1.0", "resources_site_link": "http://h/",
        "permalink": ")" + mServer->Url() + "/files/" + kImageName + R"(", "size": )" + std::to_string(mImage.size()) +
           R"(, "checksum": ")" + checksum + "\"" + mScript.extra + "}]}";
}

TestAnswer UpdaterWorld::Answer(const TestRequest& request)
{
    // Any target starting with /api/ gets the description. Every other request counts as a file
    // request, and its index is taken before the answer is built.
    if (request.target.rfind("/api/", 0) == 0) {
        TestAnswer answer = TestAnswer::Json(Description());
        if (mScript.dripDescriptionMs > 0) {
            answer.dripAfter = 0;
            answer.dripInterval = std::chrono::milliseconds(mScript.dripDescriptionMs);
            answer.cutAfter = kDripCut;
        }
        return answer;
    }
    const int index = mFileRequests.fetch_add(1);
    // The body is the image plus floodBytes extra bytes, narrowed to the requested range.
    TestAnswer answer = TestAnswer::RangeOf(request, mImage + std::string(mScript.floodBytes, 'x'));
    // Answers with an index below cutAnswers break halfway. The stall applies only to index 1 and
    // only when it is not cut, as with cutAnswers = 1.
    if (index < mScript.cutAnswers) {
        answer.cutAfter = answer.body.size() / 2;
    } else if (index == 1 && mScript.stallResumeMs > 0) {
        answer.stallAfter = kStallOffset;
        answer.stallTime = std::chrono::milliseconds(mScript.stallResumeMs);
    }
    return answer;
}

std::map<std::string, std::string> UpdaterWorld::Environment() const
{
    return {{"HOME", mFolder / "home"},
            {"XDG_CONFIG_HOME", mFolder / "config"},
            {"XDG_DATA_HOME", mFolder / "data"},
            {"XDG_CACHE_HOME", mFolder / "cache"},
            {"XDG_RUNTIME_DIR", mFolder / "runtime"},
            {"KORVANE2_DATA_ROOT", mFolder / "data/korvane2"},
            {UpdateManager::InstallerEnvironment::kHelperSocketVariable, mHelper->SocketPath()},
            {UpdateManager::InstallerEnvironment::kTargetVariable, mFolder / "target"}};
}

void UpdaterWorld::ApplyInProcess()
{
    for (const auto& [name, value] : Environment()) {
        const char* old = std::getenv(name.c_str());
        // A variable that was absent is saved as empty.
        mSaved[name] = old != nullptr ? old : "";
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    auto environment = std::make_shared<UpdateManager::InstallerEnvironment>(UpdateManager::InstallerEnvironment::Default());
    // The interactive install opens nothing: the stand-in succeeds at once.
    environment->openCommand = {"true"};
    UpdateManager::InstallerEnvironment::SetCurrent(environment);
}

bool UpdaterWorld::StartHelper()
{
    return mHelper->EnsureRunning(mFolder / "target");
}

bool UpdaterWorld::Installed() const
{
    // Installed means the payload file in target holds exactly kPayloadContent.
    return ReadFile(mFolder / "target" + "/" + kPayload) == kPayloadContent;
}

bool UpdaterWorld::DownloadsEmpty() const
{
    const fs::path downloads = mFolder / "home/Downloads";
    // A Downloads folder that was never created counts as empty.
    return !fs::exists(downloads) || fs::is_empty(downloads);
}

bool UpdaterWorld::ImageFoldersGone() const
{
    // Other programs keep their own things in the runtime folder too.
    for (const fs::directory_entry& entry : fs::directory_iterator(mFolder / "runtime"))
        if (entry.path().filename().string().rfind(kMountName, 0) == 0)
            return false;
    return true;
}

} // namespace Tobrisk::Testing
