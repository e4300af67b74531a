/*
 * Tests the one-time import of the old text template, one name and controller number per line,
 * into a new configuration, and the writer for that format. The fixture makes temporary control
 * and save folders and a Base configuration that binds cc 50 to parameter 40. Its import helper
 * opens the template through CJuceFileIO and counts the opens. The import sets a preference flag
 * under kImportedKey whether or not a template exists, and a later import with the flag set does
 * not open the file.
 */
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "CJuceFileIO.h"
#include "ControlMapClient.h"
#include "OldMidiTemplate.h"
#include "PluginSpecific.h"
#include "TempDataRoot.h"

namespace
{
constexpr const char* kImportedKey = "configimported";

// A few names of the patch-file vocabulary, looked up as the plug-in does:
// a cable input answers its jack number, other names their index.
long Lookup(char* name, long* index)
{
    static const std::map<std::string, long> indices = {
        {"TEMPS_ATTAQUE_VCA1", 0}, {"TEMPS_SLOP_VCA1", 1}, {"GAIN_VCA1", 2}, {"GAIN_VCA2", 3}};
    *index = -1;
    if (std::strcmp(name, "INPUT_AUDIO_VCA1") == 0)
    {
        *index = 600;
        return 17;
    }
    const auto found = indices.find(name);
    if (found != indices.end())
        *index = found->second;
    return -1;
}

class OldTemplate : public testing::Test
{
protected:
    OldTemplate()
    {
        root.MakeFolder("control");
        root.MakeFolder("save");
        client.getRepository().init(juce::File(root.At("control")));
        client.create("Base");
        client.assign(cc, 50, 40);
    }

    void import(const char* configName = OldMidiTemplate::kImportedConfigName)
    {
        // The opener lambda is the only file access. On a failed open it deletes the file and
        // returns nullptr, which Import treats as having no template.
        OldMidiTemplate::Import(
            preferences, kImportedKey,
            [this]() -> CCPFileIO*
            {
                ++opened;
                auto* file = new CJuceFileIO(&names);
                if (file->Open(names.controlMidiFile.c_str(), "r") == CCPFileIO::kOk)
                    return file;
                delete file;
                return nullptr;
            },
            client, Lookup, configName);
    }

    TempDataRoot root;
    // Supplies controlMidiFile, the path that both the import and the writer open.
    PluginSpecific names{"Korvane2", "ZELK"};
    // The JUCE constructor argument makes key lookups ignore case.
    juce::PropertySet preferences{true};
    ControlMapClient client;
    int opened = 0;
};
} // namespace

TEST_F(OldTemplate, EachGoodLineBecomesABindingAndEachBadOneIsSkippedAlone)
{
    // Of these lines only the first and the seventh become bindings: cc 7 for parameter 0, and 300
    // as nrpn for parameter 1.
    root.WriteFile("save/controlMidi", "TEMPS_ATTAQUE_VCA1 7\n"
                                       "INPUT_AUDIO_VCA1 9\n"   // a cable input
                                       "UNKNOWN_NAME 11\n"      // no such name
                                       "GAIN_VCA1 -1\n"         // no controller
                                       "GAIN_VCA1 20000\n"      // not a controller
                                       "A_TOKEN_FAR_TOO_LONG_TO_BE_ANY_NAME 12\n"
                                       "TEMPS_SLOP_VCA1 300\n"
                                       "GAIN_VCA2\n");          // no number: the end
    import();
    ControlMap& imported = *client.getCurrentMap();
    EXPECT_EQ(imported.getName(), OldMidiTemplate::kImportedConfigName);
    EXPECT_TRUE(imported.hasEntry(cc, 7, 0));
    // NRPN 172, stored as 300: the form in which live NRPN 172 arrives.
    EXPECT_TRUE(imported.hasEntry(nrpn, 300, 1));
    EXPECT_EQ(imported.getEntryCount(), 2);
    // GAIN_VCA2 (parameter 3) is on the line with no number, so it stays unbound.
    EXPECT_FALSE(imported.isMapped(3));
    EXPECT_TRUE(preferences.getBoolValue(kImportedKey, false));

    // Never again, in this instance or another.
    client.load("Base");
    import();
    // The flag stops the second import before the opener is called, so Base stays current.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(client.getCurrentMap()->getName(), "Base");
}

TEST_F(OldTemplate, WithoutATemplateOnlyThePreferenceIsSet)
{
    import();
    EXPECT_TRUE(preferences.getBoolValue(kImportedKey, false));
    EXPECT_EQ(client.getCurrentMap()->getName(), "Base");
    EXPECT_EQ(client.getConfigCount(), 1);
    import();
    EXPECT_EQ(opened, 1);
}

TEST_F(OldTemplate, WhenItsConfigurationCannotBeMadeNothingIsMergedIntoTheCurrentOne)
{
    root.WriteFile("save/controlMidi", "TEMPS_ATTAQUE_VCA1 7\n");
    import("../outside");
    ControlMap& current = *client.getCurrentMap();
    EXPECT_EQ(current.getName(), "Base");
    EXPECT_EQ(current.getEntryCount(), 1);
    EXPECT_FALSE(current.isMapped(0));
    EXPECT_TRUE(preferences.getBoolValue(kImportedKey, false));
}

TEST_F(OldTemplate, WriterPutsOneLinePerNamedParameter)
{
    // 412 controller slots, all -1 except slot 2, which is 9. Only indices 1 and 2 get names from
    // the callback, so only they produce lines, with -1 and 9 as their values; index 5 answers
    // false.
    int64_t controllers[412];
    std::fill(std::begin(controllers), std::end(controllers), -1);
    controllers[2] = 9;
    auto* file = new CJuceFileIO(&names);
    ASSERT_EQ(file->Open(names.controlMidiFile.c_str(), "w"), CCPFileIO::kOk);
    const int result = OldMidiTemplate::Write(file, controllers, [](int index, std::string& name)
                                              {
                                                  if (index == 1 || index == 2)
                                                      name = index == 1 ? "TEMPS_SLOP_VCA1" : "GAIN_VCA1";
                                                  return index != 5; // 5 stands for a cable input
                                              });
    delete file;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(root.ReadFile("save/controlMidi"), "TEMPS_SLOP_VCA1 -1\nGAIN_VCA1 9\n");
    // Write returns 1 for a null file and 0 after the successful write above.
    EXPECT_EQ(OldMidiTemplate::Write(nullptr, controllers, {}), 1);
}
