#include "PkexecHelperLauncher.h"
#include "TempFolder.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::TempFolder;

namespace {

// Children of this process that have ended and were never collected.
int Zombies()
{
    int zombies = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        // After the command name: state, then parent id.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        char state = 0;
        pid_t parent = 0;
        fields >> state >> parent;
        zombies += parent == ::getpid() && state == 'Z';
    }
    return zombies;
}

} // namespace

TEST(PkexecHelperLauncher, EndsTheWaitWhenTheStarterEndsAndCollectsIt)
{
    struct Case {
        const char* name;
        std::vector<std::string> command;  // stands in for pkexec and the helper
        bool running;
        const char* reason;
    };
    const Case cases[] = {
        {"password dialog cancelled", {"sh", "-c", "exit 126", "sh"}, false, "password was not given"},
        {"user not authorised", {"sh", "-c", "exit 127", "sh"}, false, "may not install"},
        {"starter missing", {"/nonexistent/pkexec"}, false, "did not start"},
        {"starter hangs", {"sh", "-c", "exec sleep 30", "sh"}, false, "did not start in time"},
        {"helper starts", {KORVANE2_INSTALL_HELPER, "--idle-exit-ms", "200"}, true, ""},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        PkexecHelperLauncher launcher(c.command, folder / "helper.sock", std::chrono::milliseconds(1500));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(launcher.EnsureRunning(folder.Path()), c.running) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
        EXPECT_NE(launcher.FailureReason().find(c.reason), std::string::npos) << c.name << ": " << launcher.FailureReason();
        // The helper ends once idle; whatever started it is collected then.
        EXPECT_TRUE(Testing::WaitFor([] { return Zombies() == 0; }, std::chrono::milliseconds(5000))) << c.name;
    }
}
