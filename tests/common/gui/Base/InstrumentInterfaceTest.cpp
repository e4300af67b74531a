/*
 * Checks FacadeSimple, the editor-facing interface over a plug-in, against InstrumentSimule, which
 * records each call. The host code comes from the host vendor string. The other calls are checked
 * for where they arrive on the plug-in: notes, automation, MIDI learn, edit begin and end, and the
 * fixed answers for knob mode and the missing registries.
 */
#include <gtest/gtest.h>

#include "InstrumentSimule.h"

TEST(InstrumentInterface, HostCodeComesFromTheStartOfTheVendorString)
{
    struct Cas
    {
        const char* vendeur;
        int code;
    };
    // The code depends on how the vendor string starts. Extra text after a known start keeps the
    // code. A shorter start, a known name placed later in the string, an empty string or an
    // unknown vendor all give 0.
    const Cas cas[] = {
        {"TobriskAudioUnit", 1},
        {"TobriskAudioUnit v2", 1},
        {"Tobrisk", 0},
        {"ProTools", 2},
        {"Image-Line Software", 3},
        {"FXpansion Audio", 4},
        {"FXpansion", 0},
        {"DigitalPerformer", 5},
        {"Logic", 6},
        {"Logic Pro X", 6},
        {"Apple Logic", 0},
        {"Tobrisk Vantorium", 7},
        {"", 0},
        {"Bitwig", 0},
    };
    InstrumentSimule plugin;
    FacadeSimple facade(&plugin);
    for (const Cas& c : cas)
    {
        plugin.vendeurHost = c.vendeur;
        EXPECT_EQ(facade.getHost(), c.code) << '"' << c.vendeur << '"';
    }
}

TEST(InstrumentInterface, ForwardsToThePluginAsTheEditorExpects)
{
    InstrumentSimule plugin;
    FacadeSimple facade(&plugin);

    facade.sendNoteOn(60, 64, 0);
    facade.sendNoteOff(60, 0);
    ASSERT_EQ(plugin.notes.size(), 2u);
    EXPECT_EQ(plugin.notes[1].note, 60);
    // A note off is sent as the same event with velocity 0.
    EXPECT_EQ(plugin.notes[1].velocity, 0) << "a note off is velocity 0";
    EXPECT_EQ(plugin.notes[1].channel, 0);

    facade.setParameter(12, 0.75f);
    // Editor changes go through setParameterAutomated.
    ASSERT_EQ(plugin.automations.size(), 1u) << "editor values reach the host as automation";
    EXPECT_EQ(plugin.automations[0].first, 12);

    float valeur = -1.0f;
    bool multiple = true;
    facade.getMultiParameter(3, valeur, multiple);
    EXPECT_FALSE(multiple);
    // One value, taken from getParameter, which is 0.25 for every index.
    EXPECT_EQ(valeur, facade.getParameter(3));

    facade.startMidiLearn(5);
    facade.stopMidiLearn(5);
    facade.stopMidiLearn(7);
    EXPECT_EQ(plugin.attentes, std::vector<int>{5});
    // Each stop reaches StopWaitControlMidi, which takes no index, so both stops count.
    EXPECT_EQ(plugin.arretsAttente, 2) << "the index plays no part in stopping";

    facade.beginParameterAutomated(9);
    facade.endParameterAutomated(9);
    EXPECT_EQ(plugin.debuts, std::vector<int>{9});
    EXPECT_EQ(plugin.fins, std::vector<int>{9});

    // Forwarded to TestParametreMidi, which accepts indices below 412.
    EXPECT_TRUE(facade.isMidiControlable(411));
    EXPECT_FALSE(facade.isMidiControlable(412));
    EXPECT_FALSE(facade.isParameterAutomatable(0));
    EXPECT_EQ(facade.getKnobMode(), InstrumentInterface::kKnobLineaire);
    EXPECT_EQ(facade.getGuiInterface(), nullptr);
    EXPECT_EQ(facade.getConnectionManager(), nullptr);
}
