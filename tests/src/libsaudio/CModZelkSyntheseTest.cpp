// The block renderer, measured on the audio it makes.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "AllocationCounter.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "MoteurFixture.h"
#include "PatchDemonstration.h"

using namespace moteurtest;

namespace
{
class CModZelkSyntheseTest : public MoteurFixture
{
protected:
    // The last sample that is not exactly 0, -1 when all are.
    static long DernierNonNul(const std::vector<float>& v)
    {
        for (long i = static_cast<long>(v.size()) - 1; i >= 0; --i)
            if (v[static_cast<size_t>(i)] != 0.0f)
                return i;
        return -1;
    }
    static long PremierNonNul(const std::vector<float>& v)
    {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] != 0.0f)
                return static_cast<long>(i);
        return -1;
    }
    static std::vector<float> Tranche(const std::vector<float>& v, long debut, long n)
    {
        return std::vector<float>(v.begin() + debut, v.begin() + debut + n);
    }

    std::vector<float> gauche, droite;
};
}  // namespace

TEST_F(CModZelkSyntheseTest, SawThroughVca1PlaysItsPitchAndStopsAfterRelease)
{
    Voix(kModePoly, 4);
    PatchScie();  // ValideConnection(0, 132) among others
    const long tenue = 22050;
    P().Note(0, 69, 100, tenue);
    Rend(gauche, droite, 44100);

    // The oscillator's slow analogue drift moves the pitch by a few hundredths
    // of a percent; a wrong key or octave is off by several percent.
    const double attendu = 261.62 * std::pow(2.0, 9.0 / 12.0) * M().detuneVoie[0];
    for (const auto* canal : {&gauche, &droite})
    {
        const auto note = Tranche(*canal, 2205, 16384);
        EXPECT_NEAR(dsptest::FrequenceDominante(note, kFe, 100.0, 2000.0), attendu, attendu * 2e-3);
        EXPECT_GT(dsptest::Rms(note), 0.05);
    }
    // A release time constant of 10 ms: the voice goes idle within a few
    // hundred samples and the output is exactly 0 from then on.
    const long fin = DernierNonNul(gauche);
    EXPECT_GT(fin, tenue);
    EXPECT_LT(fin, tenue + 4410);
    EXPECT_EQ(M().etatVoie[0], kEtatVoieRepos);
}

TEST_F(CModZelkSyntheseTest, SilenceWhileNeitherAmplifierIsPatched)
{
    Voix(kModePoly, 4);
    ZoneChromatique();
    Osc1AuClavier();
    Enveloppe(4);
    // Oscillator, filter and a free envelope are patched; nothing reaches a bus.
    P().Cable(kOsc1Scie, kFiltre1Entree);
    P().Cable(kGateClavier, kAdsr3Trigg);
    P().Cable(51, kFiltre1Coupure1);
    R().valeur = 1;
    P().Commande(105);  // the reference tone needs a bus too
    P().Note(0, 60, 100, 2000);
    Rend(gauche, droite, 4410);
    EXPECT_TRUE(ToutZero(gauche));
    EXPECT_TRUE(ToutZero(droite));
    // The note was played and the free envelope followed its gate; with
    // neither amplifier's envelope running, the voice never sounds.
    EXPECT_EQ(M().noteVoie[0], 60);
    EXPECT_NE(M().adsr[2].SortieEtat(0), kEtatAdsrEteint) << "ADSR3 was struck";
    EXPECT_EQ(M().etatVoie[0], kEtatVoieRepos);
}

TEST_F(CModZelkSyntheseTest, OnlyVca2PatchedSoundsOnceBus2IsPanned)
{
    Voix(kModePoly, 4);
    ZoneChromatique();
    Osc1AuClavier();
    Enveloppe(3);
    R().volumeVca = 0.0f;
    P().Commande(67);
    P().Cable(kGateClavier, kAdsr2Trigg);
    P().Cable(kOsc1Scie, kVca2Entree);
    P().Evenement(0, 60, 100);
    Rend(gauche, droite, 4410);
    EXPECT_TRUE(ToutZero(gauche)) << "bus 2's pan gains are 0 after Init";
    R().panBus1 = 0.0f;
    R().panBus2 = 0.5f;
    P().Commande(60);
    R().panBus2 = 1.0f;
    P().Commande(61);
    Rend(gauche, droite, 8820);
    const auto g = Tranche(gauche, 4410, 4096), d = Tranche(droite, 4410, 4096);
    EXPECT_NEAR(dsptest::Rms(d) / dsptest::Rms(g), 2.0, 1e-3);
}

// VCA1 unplugged is off and not run, while a cable still takes ADSR1: bus 1
// keeps summing the amplifier's buffers as it last left them.
TEST_F(CModZelkSyntheseTest, Bus1RepeatsVca1sLastBlockWhenOnlyAdsr1IsTaken)
{
    Voix(kModePoly, 4);
    PatchScie();
    P().Cable(kAdsr1Sortie, kFiltre1Coupure1);
    NoteOn(60);
    Blocs(20);
    M().LibereConnectionEntree(kVca1Entree);
    Blocs(150);  // the pan has settled
    const std::vector<float> avant(g, g + kBloc);
    Blocs(1);
    EXPECT_EQ(std::vector<float>(g, g + kBloc), avant);
    EXPECT_GT(dsptest::Crete(avant), 0.01);
}

TEST_F(CModZelkSyntheseTest, GlideMovesOnceABlockAndZonesFollowIt)
{
    Voix(kModeMono, 1);
    PatchScie();
    R().glissandoToujours = 0;
    R().sansRetrigg = 1;
    R().actif = 1;
    R().tempsGlissando = 25.4f;  // 127 / 254: half a key per block
    P().Commande(31);
    ASSERT_EQ(M().vitesseGlissando, 0.5f);
    // Zone 2 takes the plain key, zone 3 the glided key in semitone steps.
    for (long code : {28L, 29L})
    {
        R().portamentoZone = code == 28 ? 0 : 2;
        P().Commande(code);
    }

    NoteOn(60);  // after silence the note starts at its key
    Blocs(1);
    EXPECT_EQ(M().noteGlissee[0], 60.0f);
    NoteOn(64);  // legato: glides
    for (long b = 1; b <= 10; ++b)
    {
        Blocs(1);
        const float glisse = std::min(64.0f, 60.0f + 0.5f * b);
        ASSERT_EQ(M().noteGlissee[0], glisse) << b;
        EXPECT_EQ(M().suiviClavier.Position(1, 0), 448.0f + glisse);
        EXPECT_EQ(M().suiviClavier.Position(2, 0), 512.0f);
        EXPECT_EQ(M().AppliqueSuiviClavierOsc(1.0f, 3, 0), M().tables.DemiTons()[static_cast<size_t>(448.0f + glisse)]);
    }

    // A step of exactly 1.0 means no glide, whatever the switch.
    R().tempsGlissando = 0.0f;
    P().Commande(31);
    NoteOn(50);
    Blocs(1);
    EXPECT_EQ(M().noteGlissee[0], 50.0f);
}

// The glide time is in milliseconds at every sample rate: the same setting
// takes the same time from key 60 to 72 (24 blocks, 23.95 ms, at 44.1 kHz),
// within a block's length. A time of 0 still jumps at once.
TEST_F(CModZelkSyntheseTest, GlideTakesTheSameTimeAtEverySampleRate)
{
    for (const float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        pilote_ = std::make_unique<PiloteMoteur>();
        ASSERT_EQ(P().Init(rate), 0);
        Voix(kModeMono, 1);
        PatchScie();
        R().glissandoToujours = 1;
        R().sansRetrigg = 1;
        R().actif = 1;
        R().tempsGlissando = 25.4f;
        P().Commande(31);
        NoteOn(60);
        Blocs(1);
        ASSERT_EQ(M().noteGlissee[0], 60.0f);
        NoteOn(72);
        long blocs = 0;
        while (M().noteGlissee[0] < 72.0f && blocs < 1000)
        {
            Blocs(1);
            ++blocs;
        }
        EXPECT_NEAR(blocs * kBloc * 1000.0 / rate, 23.95, 1.0);

        R().tempsGlissando = 0.0f;
        P().Commande(31);
        NoteOn(48);
        Blocs(1);
        EXPECT_EQ(M().noteGlissee[0], 48.0f);
    }
}

TEST_F(CModZelkSyntheseTest, FinishedVoiceIsResetOnceAndSkippedInPolyOnly)
{
    Voix(kModePoly, 2);
    PatchScie();
    Enveloppe(4, 0.8f, 2000.0f);  // ADSR3 rings far longer than ADSR1
    P().Cable(kGateClavier, kAdsr3Trigg);
    P().Cable(51, kFiltre1Coupure1);
    NoteOn(60);
    Blocs(5);
    NoteOff(60);
    long bloc = 0;
    while (M().etatVoie[0] == kEtatVoieSonne && bloc < 500)
    {
        Blocs(1);
        ++bloc;
    }
    ASSERT_EQ(M().etatVoie[0], kEtatVoieRepos);
    for (long a = 0; a < CModZelk::kNbrAdsr; ++a)
        EXPECT_EQ(M().adsr[a].SortieEtat(0), kEtatAdsrEteint) << "ADSR" << a + 1;

    M().noteVoie[0] = 72;
    Blocs(1);
    EXPECT_EQ(M().noteGlissee[0], 60.0f) << "poly: an idle voice gets no per-voice update";
    Voix(kModeMono, 1);
    M().noteVoie[0] = 72;
    Blocs(1);
    EXPECT_EQ(M().noteGlissee[0], 72.0f) << "mono: every voice below the count is updated";
}

TEST_F(CModZelkSyntheseTest, EndOfSoundTriggerRisesAndFalls)
{
    Voix(kModePoly, 4);
    PatchScie(30.0f);
    P().Cable(kFin1, kAdsr3Trigg);  // the detector runs only while its output is taken
    NoteOn(69);
    Blocs(20);
    EXPECT_EQ(M().detecteurFin[0].arme, 1);
    EXPECT_EQ(Mot(SortiesMoteur::kTypeFin1, 0), 0);
    NoteOff(69);
    long monte = -1, descend = -1, sousFin = -1, sousReset = -1;
    for (long b = 0; b < 2000 && descend < 0; ++b)
    {
        Blocs(1);
        const float e = M().detecteurFin[0].enveloppe;
        if (sousFin < 0 && e < CModZelk::kSeuilFin)
            sousFin = b;
        if (sousReset < 0 && e < CModZelk::kSeuilReset)
            sousReset = b;
        const long gate = static_cast<long>(Mot(SortiesMoteur::kTypeFin1, 0));
        if (monte < 0 && gate == 1)
            monte = b;
        if (monte >= 0 && descend < 0 && gate == 0)
            descend = b;
    }
    ASSERT_GE(sousFin, 0);
    EXPECT_EQ(monte, sousFin) << "rises in the block that falls below -70 dB";
    EXPECT_EQ(descend, sousReset) << "falls in the block that falls below -75 dB";
    EXPECT_GT(descend, monte);
}

TEST_F(CModZelkSyntheseTest, ReferenceToneOnBothBuses)
{
    Voix(kModePoly, 4);
    PatchScie();
    P().Cable(kOsc1Scie, kVca2Entree);  // both amplifiers patched; no note plays
    R().valeur = 1;
    P().Commande(105);
    const long n = 4410 + 16384;
    gauche.assign(n, 0.0f);
    droite.assign(n, 0.0f);
    for (long debut = 0; debut < n; debut += kBloc)
    {
        const long taille = std::min(kBloc, n - debut);
        P().Rend(gauche.data() + debut, droite.data() + debut, taille, taille);
        ASSERT_GE(M().phaseLa440, 0.0f);
        ASSERT_LT(M().phaseLa440, 8192.0f);
    }
    // 0.25 on each bus, both panned at unity into each side.
    const auto ton = Tranche(gauche, 4410, 16384);
    EXPECT_NEAR(dsptest::FrequenceDominante(ton, kFe), 440.0, 0.05);
    EXPECT_NEAR(dsptest::AmplitudeGoertzel(ton, kFe, 440.0), 0.5, 0.005);
    EXPECT_EQ(gauche, droite);
}

TEST_F(CModZelkSyntheseTest, VolumeZeroGivesExactZeros)
{
    Voix(kModePoly, 4);
    PatchScie();
    NoteOn(60);
    Blocs(20);
    EXPECT_GT(dsptest::Crete(std::vector<float>(g, g + kBloc)), 0.01);
    R().accordage = 1.0f;
    R().niveau = -std::numeric_limits<float>::infinity();
    P().Commande(136);
    ASSERT_EQ(M().volumeCible, 0.0f);
    long b = 0;
    while (M().volumeLisse != 0.0f && b++ < 1000)
        Blocs(1);
    for (long i = 0; i < 5; ++i)
    {
        Blocs(1);
        for (long j = 0; j < kBloc; ++j)
            ASSERT_TRUE(g[j] == 0.0f && d[j] == 0.0f);
    }
    EXPECT_EQ(M().etatVoie[0], kEtatVoieSonne) << "the note still sounds";
}

TEST_F(CModZelkSyntheseTest, PanTakesSmallChangesAtOnceAndDoublesWithTheFilterBank)
{
    Voix(kModePoly, 4);
    PatchScie();
    Blocs(100);
    EXPECT_EQ(M().gainsPanCourants[0], 1.0f);
    R().panBus1 = 1.00005f;
    R().panBus2 = 1.0f;
    P().Commande(60);
    Blocs(1);
    EXPECT_EQ(M().gainsPanCourants[0], 1.00005f) << "a change below 0.0001 is not smoothed";
    R().index = 3;
    R().gainBande = 0.0f;  // the bank is in, with every band flat
    R().qualiteBande = 0.5f;
    R().actif = 1;
    P().Commande(64);
    Blocs(1);
    EXPECT_GT(M().gainsPanCourants[0], 1.00005f);
    EXPECT_LT(M().gainsPanCourants[0], 2.0f * 1.00005f);
    Blocs(200);
    EXPECT_EQ(M().gainsPanCourants[0], 2.0f * 1.00005f);
    EXPECT_EQ(M().gainsPanCourants[1], 2.0f);
}

// While no event arrives, the size of the host's buffers does not change a
// single sample of the stream.
TEST_F(CModZelkSyntheseTest, HostBufferSizeDoesNotChangeTheStream)
{
    std::vector<float> reference;
    for (long tampon : {44L, 1L, 32L, 64L, 100L, 4096L})
    {
        SCOPED_TRACE(tampon);
        Reinitialise();
        Voix(kModePoly, 4);
        PatchScie();
        P().Evenement(0, 57, 100);
        P().Evenement(0, 64, 90);
        Rend(gauche, droite, 8192, tampon);
        if (reference.empty())
        {
            reference = gauche;
            EXPECT_GT(dsptest::Rms(reference), 0.05);
        }
        else
            EXPECT_EQ(gauche, reference);
    }
}

// A note queued at offset k sounds from the block after its dispatch: no
// earlier than k and less than two blocks later, whatever the host buffer.
// The wheel, held at 1, feeds VCA1, so the first block in which ADSR1 leaves
// its off state is the first nonzero sample.
TEST_F(CModZelkSyntheseTest, NoteStartsWithinTwoBlocksOfItsOffset)
{
    for (long tampon : {1L, 32L, 44L, 64L, 100L, 4096L})
        for (long k : {300L, 1001L, 2222L})
        {
            SCOPED_TRACE(testing::Message() << "buffer " << tampon << ", offset " << k);
            Reinitialise();
            Voix(kModePoly, 4);
            Enveloppe(2);
            R().volumeVca = 0.0f;
            P().Commande(66);
            R().molette = 1.0f;
            P().Commande(37);
            P().Cable(kGateClavier, kAdsr1Trigg);
            P().Cable(kMolette, kVca1Entree);
            P().Note(k, 60, 100, 88);
            Rend(gauche, droite, 3000, tampon);
            const long debut = PremierNonNul(gauche);
            EXPECT_GE(debut, k);
            EXPECT_LT(debut, k + 88);
            EXPECT_EQ(debut % kBloc, 0) << "a note starts on a block boundary";
        }
}

TEST_F(CModZelkSyntheseTest, RenderingAllocatesNothing)
{
    PatchDemonstration(P(), 8);
    const long fin = PhraseDemonstration(P(), 0, static_cast<float>(kFe)) + 4410;
    gauche.assign(fin, 0.0f);
    droite.assign(fin, 0.0f);
    std::vector<float> entree(fin, 0.1f);
    P().Cable(kExterneGauche, 169);  // the host input feeds follower 1
    dsptest::CompteurAllocations compteur;
    P().Rend(gauche.data(), droite.data(), fin, 333, entree.data(), entree.data());
    EXPECT_EQ(compteur.Compte(), 0u);
    EXPECT_GT(dsptest::Rms(gauche), 0.01);
}

TEST_F(CModZelkSyntheseTest, NoSubnormalsAfterNotesReleaseIntoLongSilence)
{
    PatchDemonstration(P(), 8);
    P().Cable(kFin1, kAdsr3Trigg + 1);  // both end-of-sound detectors run
    P().Cable(135, kAdsr3Trigg + 2);
    for (long touche : {48L, 55L, 63L, 67L})
        P().Note(0, touche, 100, 22050);
    // The echoes fall 10 dB per trip and read as silence below 1e-25: about
    // half a minute.
    const long n = 36 * 44100;
    Rend(gauche, droite, n, 512);
    EXPECT_EQ(dsptest::PremierSubnormal(gauche), -1);
    EXPECT_EQ(dsptest::PremierSubnormal(droite), -1);
    // The echoes and the filter bank's noise floor die away to exact zeros:
    // nothing lingers near the subnormal range in the bus effects.
    EXPECT_TRUE(ToutZero(gauche, n - 4 * 44100));
    EXPECT_TRUE(ToutZero(droite, n - 4 * 44100));
    for (long v = 0; v < kNbrVoiesMax; ++v)
        for (long bus = 0; bus < 2; ++bus)
            EXPECT_EQ(dsptest::PremierSubnormal(M().echVca[bus][v], kBloc), -1) << v;
    const float etats[] = {M().detecteurFin[0].enveloppe, M().detecteurFin[1].enveloppe, M().volumeLisse,
                           M().gainsPanCourants[0], M().gainsPanCourants[3], M().sommeBus1[kBloc - 1], M().sommeBus2[kBloc - 1]};
    EXPECT_EQ(dsptest::PremierSubnormal(etats, std::size(etats)), -1);
}

// The panic is the all-notes-off of key -1 followed by the restart: with
// every bus effect on (filter banks, chorus or phaser, delay on both buses),
// nothing comes back from any of them, not even the bank's noise floor.
TEST_F(CModZelkSyntheseTest, PanicLeavesExactSilenceWithEveryBusEffectOn)
{
    struct Cas
    {
        long mode;
        long chorus;  // 1 chorus, 0 phaser
    };
    for (const Cas c : {Cas{kModePoly, 1}, Cas{kModeMono, 1}, Cas{kModePoly, 0}})
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", chorus " << c.chorus);
        Reinitialise();
        PatchDemonstration(P(), 4);
        if (c.mode == kModeMono)
            Voix(kModeMono, 1);
        R().valeur = c.chorus;
        P().Commande(133);
        R().index = 3;  // a band on bus 1's bank too
        R().gainBande = -6.0f;
        R().qualiteBande = 0.8f;
        R().actif = 1;
        P().Commande(64);
        for (long touche : {48L, 55L, 63L})
            P().Evenement(0, touche, 100);
        Rend(gauche, droite, 4410, 100);
        ASSERT_GT(dsptest::Rms(Tranche(gauche, 2205, 2205)), 0.01);
        M().PanicReStart();
        // Past the chorus's repeats and two rounds of the delay's echoes.
        Rend(gauche, droite, 66150, 100);
        EXPECT_EQ(DernierNonNul(gauche), -1);
        EXPECT_EQ(DernierNonNul(droite), -1);
        EXPECT_EQ(M().GetToucheEnfoncee(0), 0);
    }
}
