// The output buses' delay and chorus lines take memory only while their
// effect is on: the plug-in commits the lines of the effects a program has on
// before the engine hears it, and an effect the program leaves off keeps its
// lines out of memory.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "MoteurZelk.h"

namespace lignesinstance
{
namespace
{
const std::uintptr_t kPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
// The bus switches are on when low; the selector's low half is the chorus.
constexpr float kOn = 0.0f;
constexpr float kOff = 1.0f;
constexpr float kChorus = 0.0f;
constexpr float kPhaser = 1.0f;

enum class Pages
{
    kAucune,
    kToutes,
    kMelees
};

// Which of the pages of the part of the line the rate uses are resident.
Pages Residence(const CGestionFifo& ligne)
{
    if (ligne.Donnees() == nullptr)
        return Pages::kAucune;  // not even reserved
    const auto debut = reinterpret_cast<std::uintptr_t>(ligne.Donnees());
    const std::uintptr_t fin = debut + static_cast<std::uintptr_t>(ligne.Longueur()) * sizeof(float);
    const std::uintptr_t premiere = debut & ~(kPage - 1);
    std::vector<unsigned char> v((fin - premiere + kPage - 1) / kPage);
    EXPECT_EQ(::mincore(reinterpret_cast<void*>(premiere), fin - premiere, v.data()), 0);
    std::size_t residentes = 0;
    for (unsigned char c : v)
        residentes += (c & 1) != 0 ? 1 : 0;
    return residentes == 0 ? Pages::kAucune : residentes == v.size() ? Pages::kToutes : Pages::kMelees;
}

Pages Attendu(bool engagee)
{
    return engagee ? Pages::kToutes : Pages::kAucune;
}

struct InstanceLignes
{
    InstanceLignes()
    {
        auto propre = std::make_unique<MoteurZelk>();
        moteur = &propre->Zelk();
        k = std::make_unique<CKorvaner>(std::move(propre));
    }

    // Both lines of each effect on each bus resident as `delais` and
    // `chorus` say, none of them half.
    void VerifieLignes(const bool (&delais)[2], const bool (&chorus)[2]) const
    {
        for (long bus = 0; bus < CModZelk::kNbrBus; ++bus)
        {
            SCOPED_TRACE(bus == 0 ? "bus 1" : "bus 2");
            const CDelai& dl = moteur->delais[bus];
            const CChorus& ch = moteur->chorus[bus];
            for (const CGestionFifo* l : {&dl.LigneGauche(), &dl.LigneDroite()})
                EXPECT_EQ(Residence(*l), Attendu(delais[bus])) << "delay";
            for (const CGestionFifo* l : {&ch.LigneGauche(), &ch.LigneDroite()})
                EXPECT_EQ(Residence(*l), Attendu(chorus[bus])) << "chorus";
        }
    }

    CModZelk* moteur = nullptr;
    std::unique_ptr<CKorvaner> k;
};
} // namespace

// A new instance here starts from the default program, every bus effect
// off: no line is in memory. Switched on off the audio thread (a host that
// is not playing, the editor), an effect has its lines before the engine
// hears it.
TEST(KorvanerLignesEffets, ANewInstanceHoldsNoLineUntilAnEffectIsSwitchedOn)
{
    InstanceLignes i;
    i.VerifieLignes({false, false}, {false, false});
    i.k->setParameter(IndexBus::kSelecteurEffet, kChorus);
    i.k->setParameter(IndexBus::kEffetSurBus(2), kOn);
    i.k->setParameter(IndexBus::kDelaiSurBus(1), kOn);
    i.VerifieLignes({true, false}, {false, true});
    EXPECT_NE(i.moteur->delaiBus[0], 0);
    EXPECT_NE(i.moteur->effetBus[1], 0);
}

// A restored program: the engine starts again with no line in memory, and
// the program's effects commit theirs before it plays.
TEST(KorvanerLignesEffets, ARestoredProgramCommitsTheLinesOfTheEffectsItHasOn)
{
    struct Cas
    {
        const char* nom;
        float delai[2];
        float effet[2];
        float selecteur;
        bool delais[2];
        bool chorus[2];
    };
    const Cas cas[] = {
        {"everything off", {kOff, kOff}, {kOff, kOff}, kChorus, {false, false}, {false, false}},
        {"both delays", {kOn, kOn}, {kOff, kOff}, kChorus, {true, true}, {false, false}},
        {"chorus on both buses", {kOff, kOff}, {kOn, kOn}, kChorus, {false, false}, {true, true}},
        {"delay on bus 2, chorus on bus 1", {kOff, kOn}, {kOn, kOff}, kChorus, {false, true}, {true, false}},
        {"the phaser holds no line", {kOff, kOff}, {kOn, kOn}, kPhaser, {false, false}, {false, false}},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.nom);
        InstanceLignes i;
        for (int bus = 0; bus < 2; ++bus)
        {
            i.k->setParameter(IndexBus::kDelaiSurBus(bus + 1), c.delai[bus]);
            i.k->setParameter(IndexBus::kEffetSurBus(bus + 1), c.effet[bus]);
        }
        i.k->setParameter(IndexBus::kSelecteurEffet, c.selecteur);
        void* donnees = nullptr;
        const VstInt32 taille = i.k->getChunk(&donnees, false);
        std::vector<char> chunk(static_cast<char*>(donnees), static_cast<char*>(donnees) + taille);
        i.k->setChunk(chunk.data(), taille, false);
        i.VerifieLignes(c.delais, c.chorus);
    }
}

} // namespace lignesinstance
