// Sample queues, host input, restart and the editor's read-back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DspTestSupport.h"
#include "MoteurFixture.h"

using namespace moteurtest;

namespace
{
class CModZelkFilesTest : public MoteurFixture
{
protected:
    // One host buffer through the callback's loop; returns the count each call delivered.
    std::vector<long> Tampon(CModZelk& m, float* gauche, float* droite, long n, bool ajoute = false)
    {
        std::vector<long> livres;
        long fait = 0;
        for (;;)
        {
            long count = n - fait, encore = 0;
            if (ajoute)
                m.SortieEchantillonsAdd(gauche + fait, droite + fait, &count, &encore);
            else
                m.SortieEchantillons(gauche + fait, droite + fait, &count, &encore);
            livres.push_back(count);
            EXPECT_EQ(encore, m.TestFifoSortie() > 0 ? 1 : 0);
            if (count == 0)
                return livres;
            fait += count;
        }
    }

    // The block of an engine output, as a module reading the jack sees it.
    std::vector<float> Bloc(long type)
    {
        const BufferAudio* b = M().sortiesMoteur.Buffer(type, 0);
        return std::vector<float>(b->adrEch, b->adrEch + kBloc);
    }
};
}  // namespace

TEST_F(CModZelkFilesTest, HostBuffersOf32And100Samples)
{
    std::vector<float> gauche(100), droite(100);
    const struct
    {
        long taille;
        std::vector<long> livres;
        long reste;
    } tampons[] = {
        {32, {32, 0}, 12},
        {32, {32, 0}, 24},  // 12 waiting: a block is rendered first
        {32, {32, 0}, 36},
        {32, {32, 0}, 4},   // 36 waiting: nothing rendered
        {100, {48, 44, 8, 0}, 36},  // the 4 waiting go out with the first new block
    };
    for (const auto& t : tampons)
    {
        EXPECT_EQ(Tampon(M(), gauche.data(), droite.data(), t.taille), t.livres);
        EXPECT_EQ(M().TestFifoSortie(), t.reste);
    }
    // From an empty queue a 100-sample buffer takes 44, 44, then 12 of a third block.
    Reinitialise();
    EXPECT_EQ(Tampon(M(), gauche.data(), droite.data(), 100), (std::vector<long>{44, 44, 12, 0}));
    EXPECT_EQ(M().TestFifoSortie(), 32);
    long count = 0, encore = 0;
    M().SortieEchantillons(gauche.data(), droite.data(), &count, &encore);
    EXPECT_EQ(count, 0) << "a wanted count of 0 renders nothing";
    EXPECT_EQ(encore, 1);
    EXPECT_EQ(M().TestFifoSortie(), 32);
}

TEST_F(CModZelkFilesTest, AddingVariantAddsTheSameSamples)
{
    // The same note on two fresh engines: once replacing, once added to ones.
    std::vector<float> remplace(300), rd(300), ajoute(300, 1.0f), ad(300, 1.0f);
    for (bool ajouter : {false, true})
    {
        Reinitialise();
        Voix(kModePoly, 4);
        PatchScie();
        NoteOn(60);
        if (ajouter)
            Tampon(M(), ajoute.data(), ad.data(), 300, true);
        else
            Tampon(M(), remplace.data(), rd.data(), 300);
    }
    for (long i = 0; i < 300; ++i)
    {
        ASSERT_EQ(ajoute[i], remplace[i] + 1.0f) << i;
        ASSERT_EQ(ad[i], rd[i] + 1.0f) << i;
    }
    EXPECT_GT(dsptest::Crete(remplace), 0.01);
}

TEST(CModZelkFiles, OneChannelLeavesTheRightBufferAlone)
{
    auto moteur = std::make_unique<CModZelk>();
    ParamModZelk record{};
    record.nbrSorties = 1;
    ASSERT_EQ(moteur->Init(&record), 0);
    record.valeur = 1;
    moteur->Parametrage(&record, 105);  // the reference tone on bus 1
    moteur->ValideConnection(kOsc1Scie, kVca1Entree);
    std::vector<float> gauche(500, 7.0f), droite(500, 7.0f);
    for (bool ajoute : {false, true})
    {
        long count = 500, encore = 0;
        for (long fait = 0; count > 0; fait += count)
        {
            count = 500 - fait;
            if (ajoute)
                moteur->SortieEchantillonsAdd(gauche.data() + fait, droite.data() + fait, &count, &encore);
            else
                moteur->SortieEchantillons(gauche.data() + fait, droite.data() + fait, &count, &encore);
        }
        EXPECT_EQ(droite, std::vector<float>(500, 7.0f));
    }
    EXPECT_NE(gauche[400], 7.0f);
    moteur->Fin();
}

TEST_F(CModZelkFilesTest, HostInputArrivesTwoBlocksLateAndStopsIntoSilence)
{
    // Taking the two external-input outputs is what makes the renderer fill them.
    P().Cable(kExterneGauche, 169);
    P().Cable(kExterneDroite, 171);
    EXPECT_EQ(M().GetEtatExterneLeft(), 0);
    EXPECT_EQ(M().GetEtatExterneRight(), 0);

    std::vector<float> entree(3 * kBloc);
    for (long i = 0; i < 3 * kBloc; ++i)
        entree[i] = static_cast<float>(i + 1);
    M().EntreeEchantillons(entree.data(), nullptr, 3 * kBloc);
    Blocs(2);
    EXPECT_EQ(Bloc(SortiesMoteur::kTypeExterneGauche), std::vector<float>(kBloc, 0.0f)) << "two blocks of delay";
    EXPECT_EQ(M().GetEtatExterneLeft(), 0);
    Blocs(1);
    EXPECT_EQ(Bloc(SortiesMoteur::kTypeExterneGauche), std::vector<float>(entree.begin(), entree.begin() + kBloc));
    EXPECT_EQ(Bloc(SortiesMoteur::kTypeExterneDroite), std::vector<float>(kBloc, 0.0f)) << "a null side reads zeros";
    EXPECT_EQ(M().GetEtatExterneLeft(), 1);
    EXPECT_EQ(M().GetEtatExterneLeft(), 0) << "the poll clears the flag";
    EXPECT_EQ(M().GetEtatExterneRight(), 0);

    // The input stops: the last block repeats until the read position passes
    // the ring's capacity, then the input reads silence.
    Blocs(2);
    const std::vector<float> dernier(entree.begin() + 2 * kBloc, entree.end());
    EXPECT_EQ(Bloc(SortiesMoteur::kTypeExterneGauche), dernier);
    while (M().files.EntreeActive())
    {
        EXPECT_EQ(Bloc(SortiesMoteur::kTypeExterneGauche), dernier);
        Blocs(1);
    }
    Blocs(1);
    EXPECT_EQ(Bloc(SortiesMoteur::kTypeExterneGauche), std::vector<float>(kBloc, 0.0f));
    M().GetEtatExterneLeft();
    Blocs(3);
    EXPECT_EQ(M().GetEtatExterneLeft(), 0);

    // An empty or negative count writes nothing.
    M().EntreeEchantillons(entree.data(), entree.data(), 0);
    M().EntreeEchantillons(entree.data(), entree.data(), -5);
    EXPECT_EQ(M().files.PositionEcriture(), 0);

    // New input restarts both positions: it is read from the next block on.
    M().EntreeEchantillons(entree.data(), entree.data(), kBloc);
    Blocs(1);
    EXPECT_EQ(Bloc(SortiesMoteur::kTypeExterneDroite), std::vector<float>(entree.begin(), entree.begin() + kBloc));
}

TEST_F(CModZelkFilesTest, SignalPresentLooksAtTheFirstSampleOfEachBlock)
{
    P().Cable(kExterneGauche, 169);
    std::vector<float> entree(20 * kBloc, 0.5f);
    for (long i = 0; i < 20 * kBloc; i += kBloc)
        entree[i] = 0.0f;
    // The right side starts every block with a nonzero sample, but nothing reads it.
    std::vector<float> droite(20 * kBloc, 0.5f);
    M().EntreeEchantillons(entree.data(), droite.data(), 20 * kBloc);
    Blocs(15);
    EXPECT_EQ(M().GetEtatExterneLeft(), 0);
    EXPECT_EQ(M().GetEtatExterneRight(), 0) << "the right side has no user: it is not read";
    P().Cable(kExterneDroite, 171);
    Blocs(1);
    EXPECT_EQ(M().GetEtatExterneRight(), 1);
}

TEST_F(CModZelkFilesTest, RestartSilencesWhatWaitsAndKeepsThePatch)
{
    Voix(kModePoly, 4);
    PatchScie();
    NoteOn(60);
    std::vector<float> gauche(300), droite(300);
    Tampon(M(), gauche.data(), droite.data(), 300);
    const long attente = M().TestFifoSortie();
    ASSERT_GT(attente, 0);
    M().ReStart();
    EXPECT_EQ(M().TestFifoSortie(), attente);
    long count = attente, encore = 0;
    M().SortieEchantillons(gauche.data(), droite.data(), &count, &encore);
    EXPECT_EQ(count, attente);
    for (long i = 0; i < attente; ++i)
        EXPECT_EQ(gauche[i], 0.0f) << i;
    for (long a = 0; a < CModZelk::kNbrAdsr; ++a)
        EXPECT_EQ(M().adsr[a].SortieEtat(0), kEtatAdsrEteint);
    EXPECT_EQ(M().RetourneConnectionEntree(kVca1Entree), kOsc1Scie);
    EXPECT_EQ(M().GetToucheEnfoncee(0), 1) << "a restart alone leaves the keys to the note routines";
}

TEST_F(CModZelkFilesTest, ReadBack)
{
    Voix(kModePoly, 4);
    PatchScie();
    NoteOn(60);
    NoteOn(64);
    EXPECT_EQ(M().GetToucheEnfoncee(0), 1);
    EXPECT_EQ(M().GetToucheEnfoncee(1), 1);
    EXPECT_EQ(M().GetToucheEnfoncee(2), 0);
    NoteOff(60);
    EXPECT_EQ(M().GetToucheEnfoncee(0), 0);
    EXPECT_EQ(M().GetToucheEnfoncee(-1), 0);
    EXPECT_EQ(M().GetToucheEnfoncee(32), 0);

    // LFO1 at 20 Hz, running because a cable takes its sine, pulses within a
    // few blocks; the poll clears the pulse.
    P().Cable(94, kFiltre1Coupure1);
    R().vitesse = 20.0f;
    R().largeurLfo = 0.5f;
    R().retardLfo = R().fonduLfo = 0.0f;
    R().valeur1 = R().valeur2 = 0.0f;
    R().synchroTempo = 0;
    P().Commande(83);
    Blocs(60);
    EXPECT_EQ(M().GetEtatLfo(0), 1);
    EXPECT_EQ(M().GetEtatLfo(0), 0);

    float f = -1.0f, gain = -1.0f, q = -1.0f;
    M().GetFormantFilter(4, &f, &gain, &q);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(gain, 0.0f);
    EXPECT_EQ(q, 0.0f);
    M().GetFormantFilter(0, &f, &gain, &q);
    EXPECT_GT(f, 0.0f);
    EXPECT_EQ(M().GetEtatSuiveur(4), 0);
    EXPECT_EQ(M().GetEtatSuiveur(-1), 0);
    EXPECT_EQ(M().GetEtatSuiveur(0), 0);
    EXPECT_EQ(M().GetPasSequenceur(), M().sequenceur.GetPasCourant());
}
