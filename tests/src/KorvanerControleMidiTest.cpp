// MIDI controllers through the plug-in's control maps: learning from the
// audio thread, bindings made in the editor's idle, and the glide of the
// driven parameter block by block.
#include <vector>

#include <gtest/gtest.h>

#include "KorvanerZelk.h"
#include "MessageMidi.h"
#include "OldMidiTemplate.h"
#include "TempDataRoot.h"

namespace
{
constexpr int kParametre = 40; // filter 1's cutoff, a plain normalised value

struct Instance
{
    CKorvaner k;
    std::vector<float> gauche = std::vector<float>(512), droite = std::vector<float>(512);

    Instance() { k.resume(); }

    void Controle(unsigned char controleur, unsigned char valeur)
    {
        MessageMidi message(0xB0, controleur, valeur);
        k.processEvents(message.Liste());
    }
    void Rend(long echantillons)
    {
        float* sorties[2] = {gauche.data(), droite.data()};
        for (long fait = 0; fait < echantillons; fait += 512)
            k.processReplacing(nullptr, sorties, 512);
    }
};
} // namespace

TEST(KorvanerControleMidi, ALearntControllerGlidesItsParameterToTheMessagesValue)
{
    Instance i;
    ControlMapClient& client = i.k.ClientControle();
    client.create("Apprise");
    client.setLearntParameter(kParametre);
    client.setLearnMode(true);
    i.Controle(21, 64);
    i.Rend(512);
    EXPECT_FALSE(client.getCurrentMap()->isMapped(kParametre)) << "bound only in the editor's idle";
    i.k.getEditor()->idle();
    EXPECT_EQ(client.getControlId(kParametre), 21);
    EXPECT_EQ(client.getControlType(kParametre), cc);
    client.setLearnMode(false);

    i.Controle(21, 127);
    i.Rend(512); // about a dozen glide steps from 0
    const float enRoute = i.k.getParameter(kParametre);
    EXPECT_GT(enRoute, 0.1f);
    EXPECT_LT(enRoute, 0.5f);
    i.Rend(44100); // over 939 blocks: arrived
    EXPECT_EQ(i.k.getParameter(kParametre), 1.0f);
}

TEST(KorvanerControleMidi, NrpnAndModulationWheelReachTheMapsToo)
{
    Instance i;
    ControlMapClient& client = i.k.ClientControle();
    client.create("Carte");
    client.assign(nrpn, 172 + ControlKeys::kNrpnOffset, kParametre);
    client.assign(cc, 1, kParametre + 1);
    // NRPN 172 (MSB 1, LSB 44), data entry 127; then the wheel at its top.
    i.Controle(99, 1);
    i.Controle(98, 44);
    i.Controle(6, 127);
    i.Controle(1, 127);
    i.Rend(44100);
    EXPECT_EQ(i.k.getParameter(kParametre), 1.0f);
    EXPECT_EQ(i.k.getParameter(kParametre + 1), 1.0f);
}

// The old template is imported by the first instance built on a preferences
// file that does not record it, and never again, even when it was missing.
TEST(KorvanerControleMidi, TheOldTemplateIsImportedOnceThroughThePreferencesFile)
{
    TempDataRoot racine;
    racine.MakeFolder("control");
    racine.MakeFolder("save");
    racine.WriteFile("save/controlMidi", "TEMPS_ATTAQUE_VCA1 7\n"
                                         "INPUT_AUDIO_VCA1 9\n"
                                         "TEMPS_SLOP_VCA1 300\n");
    {
        CKorvaner k;
        ControlMapClient& client = k.ClientControle();
        ASSERT_NE(client.getCurrentMap(), nullptr);
        EXPECT_EQ(client.getCurrentMap()->getName(), OldMidiTemplate::kImportedConfigName);
        EXPECT_EQ(client.getControlType(0), cc);
        EXPECT_EQ(client.getControlId(0), 7);
        EXPECT_EQ(client.getControlType(1), nrpn);
        EXPECT_EQ(client.getControlId(1), 300) << "kept as the live NRPN path matches it";
        EXPECT_EQ(k.ControleurAncien(0), -1);
        EXPECT_EQ(k.ControleurAncien(CKorvaner::kNbrParametresMidi - 1), -1);
    }
    EXPECT_NE(racine.ReadFile("Korvane.prefs").find("configimported:1"), std::string::npos);

    // A changed template is not read again by a later instance.
    racine.WriteFile("save/controlMidi", "GAIN_VCA1 9\n");
    // (A new import would have emptied the configuration before reading.)
    CKorvaner k;
    ASSERT_TRUE(k.ClientControle().getRepository().exists(OldMidiTemplate::kImportedConfigName));
    ControlMap* importee = k.ClientControle().getControlMap(OldMidiTemplate::kImportedConfigName);
    EXPECT_TRUE(importee->isMapped(0));
    EXPECT_FALSE(importee->isMapped(2));
}

TEST(KorvanerControleMidi, WithoutATemplateTheImportIsStillRecordedAsDone)
{
    TempDataRoot racine;
    {
        CKorvaner premier;
        CKorvaner second; // shares the store; nothing to import either
        EXPECT_EQ(second.ClientControle().getConfigCount(), 0);
    }
    EXPECT_NE(racine.ReadFile("Korvane.prefs").find("configimported:1"), std::string::npos);
    racine.MakeFolder("save");
    racine.WriteFile("save/controlMidi", "TEMPS_ATTAQUE_VCA1 7\n");
    CKorvaner k;
    EXPECT_FALSE(k.ClientControle().getRepository().exists(OldMidiTemplate::kImportedConfigName));
}

TEST(KorvanerControleMidi, TheTemplateWriterNamesEveryLearnableValueOnce)
{
    TempDataRoot racine;
    racine.MakeFolder("save");
    CKorvaner k;
    ASSERT_EQ(k.WriteKorvaneControlMidi(), 0);
    const std::string texte = racine.ReadFile("save/controlMidi");
    EXPECT_EQ(texte.rfind("TEMPS_ATTAQUE_VCA1 -1\n", 0), 0u);
    EXPECT_EQ(texte.find("INPUT_"), std::string::npos) << "cable inputs have no controller";
}
