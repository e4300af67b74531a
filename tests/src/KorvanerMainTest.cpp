// Factory and editor polls of the plug-in class.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "AllocationCounter.h"
#include "KorvanerZelk.h"

namespace
{
VstIntPtr HoteQuiLance(AEffect*, int, int, VstIntPtr, void*, float)
{
    throw std::runtime_error("a host callback that throws");
}

VstIntPtr HoteVersion(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}
} // namespace

// An exception must not cross the C entry into the host: no instance instead.
TEST(KorvanerMain, FactoryTurnsAnExceptionIntoNoInstance)
{
    EXPECT_EQ(CKorvaner::CreeInstance(&HoteQuiLance, kIdentiteInstrument), nullptr);
    AudioEffect* e = CKorvaner::CreeInstance(&HoteVersion, kIdentiteEffet);
    ASSERT_NE(e, nullptr);
    e->dispatcher(effClose, 0, 0, nullptr, 0.0f);
}

// The editor's polls read what the last audio callback published; a poll of
// a jack that does not exist reads -1.
TEST(KorvanerMain, EditorPollsReadThePublishedCables)
{
    CKorvaner k;
    k.resume();
    const long entree = CKorvaner::GetIndexEntree(699);
    ASSERT_GE(entree, 0);
    k.setParameter(699, 77.0f);
    EXPECT_EQ(k.GetEtatEntree(entree), -1) << "not yet applied";
    std::vector<float> g(64), d(64);
    float* sorties[2] = {g.data(), d.data()};
    k.processReplacing(nullptr, sorties, 64);
    EXPECT_EQ(k.GetEtatEntree(entree), 77);
    EXPECT_EQ(k.GetEtatSortie(77), entree);
    EXPECT_EQ(k.GetEtatEntree(205), -1);
    EXPECT_EQ(k.GetEtatSortie(-1), -1);
    EXPECT_EQ(CKorvaner::GetNbrSorties(), 159);
    EXPECT_EQ(CKorvaner::GetNbrEntrees(), 205);
}

// The audio callbacks allocate nothing: MIDI in, changes waiting from other
// threads, keyboard notes, rendering, publishing.
TEST(KorvanerMain, AudioCallbacksAllocateNothing)
{
    CKorvaner k;
    k.resume();
    k.setParameter(660, 0.0f);
    k.setParameter(699, 77.0f);
    std::vector<float> g(300), d(300);
    float* sorties[2] = {g.data(), d.data()};
    VstMidiEvent notes[3]{};
    const unsigned char octets[3][3] = {{0x90, 60, 100}, {0xE0, 0, 0x50}, {0xB0, 1, 90}};
    std::vector<char> liste(sizeof(VstEvents) + 3 * sizeof(VstEvent*));
    auto* ve = reinterpret_cast<VstEvents*>(liste.data());
    ve->numEvents = 3;
    for (int i = 0; i < 3; ++i)
    {
        notes[i].type = kVstMidiType;
        notes[i].byteSize = sizeof(VstMidiEvent);
        notes[i].deltaFrames = 10 * i;
        for (int j = 0; j < 3; ++j)
            notes[i].midiData[j] = octets[i][j];
        ve->events[i] = reinterpret_cast<VstEvent*>(&notes[i]);
    }
    k.processReplacing(nullptr, sorties, 300); // first callback out of the count
    k.setParameter(41, 0.3f);
    k.TraitEvenement(64, 80, 0);
    dsptest::CompteurAllocations compteur;
    for (int i = 0; i < 20; ++i)
    {
        k.processEvents(ve);
        k.processReplacing(nullptr, sorties, 300);
    }
    EXPECT_EQ(compteur.Compte(), 0u);
}
