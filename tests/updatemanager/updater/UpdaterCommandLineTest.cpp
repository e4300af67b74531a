/*
 * Checks UpdaterCommandLine::Parse against a table, where each row gives an argument vector and
 * the sku, server, relaunch vector and usability expected from it. In these rows the line is
 * usable exactly when a non-empty sku was read. Everything after the first "--" is kept word for
 * word as the relaunch vector, even words that look like options.
 */
#include "UpdaterCommandLine.h"

#include <gtest/gtest.h>

using Tobrisk::Updater::UpdaterCommandLine;

TEST(UpdaterCommandLine, ReadsOptionsAndKeepsRelaunchArgumentsAsGiven)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string sku;
        std::string server;
        std::vector<std::string> relaunch;
        bool usable;
    };
    // The "sku option last" and "server option last" rows show that an option with nothing after
    // it leaves its field empty instead of failing. Only a missing or empty sku makes a line
    // unusable.
    const Case cases[] = {
        {"sku only", {"--product-sku", "K2"}, "K2", "", {}, true},
        {"server and relaunch command",
         {"--server", "127.0.0.1:8080", "--product-sku", "K2", "--", "/opt/My Product/bin/run", "-a", "b"},
         "K2",
         "127.0.0.1:8080",
         {"/opt/My Product/bin/run", "-a", "b"},
         true},
        // Nothing is quoted or unquoted: the command is an argument vector.
        {"quotes, spaces and empty arguments", {"--product-sku", "K2", "--", "\"/x\"", "two words", "", "say \"hi\""}, "K2", "",
         {"\"/x\"", "two words", "", "say \"hi\""}, true},
        {"options after the separator belong to the command", {"--", "--product-sku", "X"}, "", "", {"--product-sku", "X"}, false},
        {"the sku option takes the next argument whatever it is", {"--product-sku", "--server"}, "--server", "", {}, true},
        {"unrecognised arguments are ignored", {"-v", "--product-sku", "K2", "extra"}, "K2", "", {}, true},
        {"sku option last", {"--product-sku"}, "", "", {}, false},
        {"empty sku", {"--product-sku", ""}, "", "", {}, false},
        {"nothing", {}, "", "", {}, false},
        {"server option last", {"--product-sku", "K2", "--server"}, "K2", "", {}, true},
        {"separator with nothing after it", {"--product-sku", "K2", "--"}, "K2", "", {}, true},
    };
    // Each expectation is tagged with the row's name, so a failure names its case.
    for (const Case& c : cases) {
        const UpdaterCommandLine line = UpdaterCommandLine::Parse(c.arguments);
        EXPECT_EQ(line.sku, c.sku) << c.name;
        EXPECT_EQ(line.server, c.server) << c.name;
        EXPECT_EQ(line.relaunch, c.relaunch) << c.name;
        EXPECT_EQ(line.IsUsable(), c.usable) << c.name;
    }
}
