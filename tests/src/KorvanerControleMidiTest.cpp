// MIDI controllers through the plug-in's control maps: learning from the
// audio thread, bindings made in the editor's idle, and the glide of the
// driven parameter block by block.
#include <vector>

#include <gtest/gtest.h>

#include "KorvanerZelk.h"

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
        VstMidiEvent e{};
        e.type = kVstMidiType;
        e.byteSize = sizeof(VstMidiEvent);
        e.midiData[0] = 0xB0;
        e.midiData[1] = static_cast<char>(controleur);
        e.midiData[2] = static_cast<char>(valeur);
        std::vector<char> liste(sizeof(VstEvents) + sizeof(VstEvent*));
        auto* ve = reinterpret_cast<VstEvents*>(liste.data());
        ve->numEvents = 1;
        ve->events[0] = reinterpret_cast<VstEvent*>(&e);
        k.processEvents(ve);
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
