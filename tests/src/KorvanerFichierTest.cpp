// The plug-in reading and writing its presets' parameter files in a library
// under a fresh data root.
#include <gtest/gtest.h>

#include "KorvanerZelk.h"
#include "ParamDefaults.h"
#include "ParamIndexMap.h"
#include "PluginSpecific.h"
#include "PresetTree.h"
#include "RouteEnregistree.h"
#include "TempDataRoot.h"

namespace
{
using route::Journal;
using route::MoteurEnregistreur;

VstIntPtr RappelHote(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

constexpr int kIndexEssai = 1;     // a plain value parameter
constexpr int kIndexCable = 588;   // an input jack

struct Bibliotheque
{
    TempDataRoot racine;
    PluginSpecific noms{"Korvane2", "ZELK"};
    PresetTree* arbre = PresetTree::AcquireShared(noms);
    Journal journal;
    MoteurEnregistreur moteur{journal};
    CKorvaner k{moteur, &RappelHote};

    Bibliotheque() { k.AttacheArbre(arbre); }
    ~Bibliotheque()
    {
        k.AttacheArbre(nullptr);
        PresetTree::ReleaseShared();
    }
};
} // namespace

TEST(KorvanerFichier, AnEmptyLibraryStillSendsTheDefaultPatch)
{
    Bibliotheque b;
    b.journal.Efface();
    EXPECT_EQ(b.k.ReadKorvaneParameter(), 1);
    EXPECT_FALSE(b.journal.Commandes().empty());
    EXPECT_EQ(b.k.NbrInstruments(), 0);
    // Empty lists store 0 in their selectors, never a division by zero.
    EXPECT_EQ(b.k.SetIndicePreset(0, 5, 5), 1);
    for (int index = kIndexSelecteurBanque; index <= kIndexSelecteurPreset; ++index)
        EXPECT_EQ(b.k.Programme().valeurs[SlotParametre(index)], 0.0f) << index;
}

TEST(KorvanerFichier, SavingIntoAnEmptyLibraryCreatesTheLevelsAndReadsBack)
{
    Bibliotheque b;
    b.k.setParameter(kIndexEssai, 0.25f);
    b.k.Programme().valeurs[SlotParametre(kIndexCable)] = 94.0f;
    const float ecrite = b.k.getParameter(kIndexEssai);
    ASSERT_EQ(b.k.WriteKorvaneParameter(), 0);
    EXPECT_EQ(b.arbre->GetNbBank(), 1);
    EXPECT_EQ(b.k.NbrInstruments(), 1);
    EXPECT_EQ(b.k.NomInstrumentArbre(), PresetTree::kDefaultPresetText);

    b.k.setParameter(kIndexEssai, 0.75f);
    b.k.Programme().valeurs[SlotParametre(kIndexCable)] = -1.0f;
    EXPECT_EQ(b.k.ReadKorvaneParameter(), 0);
    EXPECT_EQ(b.k.getParameter(kIndexEssai), ecrite);
    EXPECT_EQ(b.k.Programme().valeurs[SlotParametre(kIndexCable)], 94.0f);
}

TEST(KorvanerFichier, SavingThroughAllWritesTheOriginPreset)
{
    Bibliotheque b;
    ASSERT_EQ(b.k.WriteKorvaneParameter(), 0);
    // Two banks in the list: the real one, then "All".
    b.k.setParameter(kIndexSelecteurBanque, 0.5f);
    ASSERT_EQ(b.k.GetIndiceFichier(), 1);
    b.k.setParameter(kIndexEssai, 0.25f);
    const float ecrite = b.k.getParameter(kIndexEssai);
    ASSERT_EQ(b.k.WriteKorvaneParameter(), 0);
    EXPECT_EQ(b.arbre->GetNbrInstrument(0, 0), 1);

    b.k.setParameter(kIndexSelecteurBanque, 0.0f);
    b.k.setParameter(kIndexEssai, 0.75f);
    EXPECT_EQ(b.k.ReadKorvaneParameter(), 0);
    EXPECT_EQ(b.k.getParameter(kIndexEssai), ecrite);
}
