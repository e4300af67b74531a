#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "CAdsr.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "SourceBloc.h"

namespace
{
struct Reglage
{
    float attaqueMs = 10.0f;
    float slopMs = 10.0f;
    float decayMs = 10.0f;
    float releaseMs = 50.0f;
    float niveauSlop = 1.0f;
    float niveauSustain = 0.5f;
    long bouclage = 0;
    long retrigg = 0;
};

// An envelope with its 32 gate sources, taking the output of every voice.
class BancAdsr
{
public:
    explicit BancAdsr(long sampleRate = 44100, long nbrVoies = 4, long modeTrigg = 2)
    {
        param.nbrVoies = nbrVoies;
        param.nbrEchSynthese = kBloc;
        param.nbrEchGarde = kGarde;
        param.modeTrigg = modeTrigg;
        adsr.Init(&param, kCodeAdsrNbrVoies, 44100);
        if (sampleRate != 44100)
            adsr.ChgtFreq(static_cast<float>(sampleRate));
        for (long v = 0; v < kNbrVoiesMax; ++v)
        {
            adsr.SetAdrBufferTrigg(trigg.Buffer(v), v);
            sortie[v] = adsr.GetAdrOutput(kPortAdsrSortie, v);
        }
        Regle(Reglage{});
    }
    ~BancAdsr() { adsr.Fin(); }

    void Regle(const Reglage& r)
    {
        param.tempsAttaque = r.attaqueMs;
        param.tempsSlop = r.slopMs;
        param.tempsDecay = r.decayMs;
        param.tempsRelease = r.releaseMs;
        param.niveauSlop = r.niveauSlop;
        param.niveauSustain = r.niveauSustain;
        param.bouclage = r.bouclage;
        param.retrigg = r.retrigg;
        adsr.Parametrage(&param, kCodeAdsrParametres);
    }
    void Commande(long code) { adsr.Parametrage(&param, code); }

    void Gate(long v, int64_t gate) { trigg.Buffer(v)->adrFlux[kMotGate] = gate; }

    // Renders blocks and appends voice v's samples (and its state after each block).
    std::vector<float> Rend(long nbrBlocs, long v = 0, std::vector<long>* etats = nullptr)
    {
        std::vector<float> y;
        for (long b = 0; b < nbrBlocs; ++b)
        {
            adsr.GestionAdsr();
            y.insert(y.end(), sortie[v]->adrEch, sortie[v]->adrEch + kBloc);
            if (etats)
                etats->push_back(adsr.SortieEtat(v));
            // The key triggers raise the retrigger mark for one block only.
            for (auto& s : trigg.slots)
                s->buffer.adrFlux[kMotRetrigg] = 0;
        }
        return y;
    }
    // One block with the retrigger mark of voice v raised.
    std::vector<float> Refrappe(long v)
    {
        trigg.Buffer(v)->adrFlux[kMotRetrigg] = 1;
        return Rend(1, v);
    }

    ParamAdsr param;
    CAdsr adsr;
    SourcePort trigg{kFluxTrigger, 0, 0};
    BufferAudio* sortie[kNbrVoiesMax] = {};
};

long PremierAuDessus(const std::vector<float>& y, double seuil, long depuis = 0)
{
    for (long i = depuis; i < static_cast<long>(y.size()); ++i)
        if (y[i] > seuil)
            return i;
    return -1;
}

long PremierEnDessous(const std::vector<float>& y, double seuil, long depuis = 0)
{
    for (long i = depuis; i < static_cast<long>(y.size()); ++i)
        if (y[i] < seuil)
            return i;
    return -1;
}

// Time constant, in ms, of a glide towards cible seen in two consecutive samples.
double ConstanteDeTemps(float y0, float y1, double cible, double sampleRate)
{
    const double rapport = (y1 - cible) / (y0 - cible);
    return -1.0 / (sampleRate / 1000.0 * std::log(rapport));
}
}  // namespace

// At 48 kHz the coefficients follow the new rate only with the next command
// 54, which the fixture sends after ChgtFreq.
TEST(CAdsr, AttackAndReleaseTimesFollowRate)
{
    for (long rate : {44100L, 48000L})
    {
        BancAdsr banc(rate);
        const double r = rate / 1000.0;
        banc.Gate(0, 1);
        std::vector<long> etats;
        const std::vector<float> attaque = banc.Rend(400, 0, &etats);
        const long fin = PremierAuDessus(attaque, 0.999);
        // From 0 towards 1, 1 - (1 - c)^n passes 0.999 after T r ln(1000) updates.
        EXPECT_NEAR(fin + 1, 10.0 * r * std::log(1000.0), 2.0) << rate;
        EXPECT_LE(*std::max_element(attaque.begin(), attaque.end()), 1.0f);
        EXPECT_EQ(etats.back(), kEtatAdsrSustain);
        // The single-precision glide stalls once a step is below half an ulp.
        EXPECT_NEAR(attaque.back(), 0.5f, 5e-6);

        banc.Gate(0, 0);
        etats.clear();
        const std::vector<float> release = banc.Rend(600, 0, &etats);
        const long finRelease = PremierEnDessous(release, 0.0001);
        EXPECT_NEAR(finRelease + 1, 50.0 * r * std::log(0.5 / 0.0001), 2.0) << rate;
        EXPECT_EQ(etats.back(), kEtatAdsrRepos);
    }
}

TEST(CAdsr, TimesBelowTheirMinimumActAsTheMinimum)
{
    struct Cas
    {
        const char* segment;
        Reglage reglage;
        double tempsEffectifMs;
    };
    Reglage attaque0;
    attaque0.attaqueMs = 0.0f;
    Reglage slop;
    slop.attaqueMs = 0.0f, slop.slopMs = 0.2f, slop.niveauSlop = 0.25f, slop.niveauSustain = 0.25f;
    Reglage decay;
    decay.attaqueMs = 0.0f, decay.decayMs = 0.5f, decay.niveauSustain = 0.0f;
    Reglage release;
    release.releaseMs = 3.0f, release.niveauSustain = 1.0f;
    Reglage nan;
    nan.attaqueMs = NAN;
    const Cas cas[] = {
        {"attack", attaque0, 0.3}, {"slope", slop, 1.0}, {"decay", decay, 1.0},
        {"release", release, 10.0}, {"NaN attack", nan, 0.3},
    };
    for (const Cas& c : cas)
    {
        BancAdsr banc;
        banc.Regle(c.reglage);
        banc.Gate(0, 1);
        std::vector<float> y = banc.Rend(100);
        double t = 0.0;
        if (std::string(c.segment).find("attack") != std::string::npos)
            t = ConstanteDeTemps(0.0f, y[0], 1.0, 44100.0);
        else if (std::string(c.segment) == "release")
        {
            banc.Gate(0, 0);
            y = banc.Rend(1);
            t = ConstanteDeTemps(y[0], y[1], 0.0, 44100.0);
        }
        else
        {
            const long k = PremierAuDessus(y, 0.999);
            const double cible = c.reglage.niveauSustain;
            t = ConstanteDeTemps(y[k + 1], y[k + 2], cible, 44100.0);
        }
        EXPECT_NEAR(t, c.tempsEffectifMs, 0.01 * c.tempsEffectifMs) << c.segment;
    }
}

// A note from silence aims at 1.0; struck again over a level of 0.5 it aims at
// 1.05; with the retrigger option it first drops to zero for one block.
TEST(CAdsr, PeakAndRetriggerFollowLevelAtNoteOn)
{
    BancAdsr banc;
    banc.Gate(0, 1);
    const std::vector<float> premiere = banc.Rend(200);
    EXPECT_GT(premiere[PremierAuDessus(premiere, 0.999)], 0.999f);
    EXPECT_LE(*std::max_element(premiere.begin(), premiere.end()), 1.0f);
    ASSERT_NEAR(premiere.back(), 0.5f, 5e-6);

    // The retrigger mark restarts the attack although the gate stays high.
    std::vector<float> seconde = banc.Refrappe(0);
    const std::vector<float> suite = banc.Rend(100);
    seconde.insert(seconde.end(), suite.begin(), suite.end());
    EXPECT_GT(seconde[0], 0.5f);
    const float crete = *std::max_element(seconde.begin(), seconde.end());
    EXPECT_GT(crete, 1.049f);
    EXPECT_LE(crete, 1.05f);

    Reglage retrigg;
    retrigg.retrigg = 1;
    retrigg.niveauSustain = 0.8f;
    banc.Regle(retrigg);
    banc.Rend(100);
    const std::vector<float> chute = banc.Refrappe(0);
    EXPECT_EQ(banc.adsr.SortieEtat(0), kEtatAdsrAttaque);
    EXPECT_LT(chute.back(), 0.01f);
    for (long i = 1; i < kBloc; ++i)
        EXPECT_LT(chute[i], chute[i - 1]);
    const std::vector<float> remontee = banc.Rend(200);
    EXPECT_GT(remontee[PremierAuDessus(remontee, 0.999)], 0.999f);
    EXPECT_LE(*std::max_element(remontee.begin(), remontee.end()), 1.0f);
}

// The sample after the attack's end shows which law follows it: a one-second
// slope barely moves, a 1 ms decay towards 0 drops at once.
TEST(CAdsr, SlopeRunsUnlessItsLevelIsExactlyOne)
{
    for (float niveauSlop : {1.0f, 0.9999f})
    {
        BancAdsr banc;
        Reglage r;
        r.slopMs = 1000.0f, r.decayMs = 1.0f, r.niveauSustain = 0.0f, r.niveauSlop = niveauSlop;
        banc.Regle(r);
        banc.Gate(0, 1);
        const std::vector<float> y = banc.Rend(100);
        const long k = PremierAuDessus(y, 0.999);
        if (niveauSlop == 1.0f)
            EXPECT_GT(y[k] - y[k + 1], 0.02f);
        else
        {
            EXPECT_LT(std::abs(y[k] - y[k + 1]), 1e-4f);
            EXPECT_GT(y[k + 1] - y[k + 2], 0.02f);
        }
    }
}

TEST(CAdsr, SegmentsRunInOrderAndCountersFollowBlocks)
{
    BancAdsr banc;
    Reglage r;
    r.attaqueMs = 5.0f, r.slopMs = 20.0f, r.niveauSlop = 0.6f, r.decayMs = 20.0f, r.niveauSustain = 0.3f;
    banc.Regle(r);
    banc.Gate(0, 1);
    std::vector<long> etats;
    banc.Rend(300, 0, &etats);
    EXPECT_EQ(banc.adsr.SortieCompteurActif(0), 300);
    EXPECT_EQ(banc.adsr.SortieCompteurRelease(0), 0);

    banc.Gate(0, 0);
    banc.Rend(1000, 0, &etats);
    std::vector<long> suite;
    for (long e : etats)
        if (suite.empty() || suite.back() != e)
            suite.push_back(e);
    const std::vector<long> attendu = {kEtatAdsrAttaque, kEtatAdsrSlop, kEtatAdsrDecay, kEtatAdsrSustain,
                                       kEtatAdsrRelease, kEtatAdsrRepos};
    EXPECT_EQ(suite, attendu);
    const long blocsRelease = std::count(etats.begin(), etats.end(), kEtatAdsrRelease) + 1;
    EXPECT_EQ(banc.adsr.SortieCompteurRelease(0), blocsRelease);
    EXPECT_EQ(banc.adsr.SortieCompteurActif(0), 1300);

    // An idle voice keeps repeating its last release block, which crossed 0.0001.
    const std::vector<float> queue = banc.Rend(3);
    for (long i = 0; i < kBloc; ++i)
    {
        EXPECT_EQ(queue[i], queue[i + 2 * kBloc]);
        EXPECT_LT(queue[i], 0.00011f);
    }
    EXPECT_LT(queue[kBloc - 1], 0.0001f);
}

TEST(CAdsr, InfiniteReleaseHoldsSustainAndNeverIdles)
{
    BancAdsr banc;
    Reglage r;
    r.attaqueMs = 50.0f, r.decayMs = 5.0f, r.niveauSustain = 0.4f;
    banc.Regle(r);
    banc.param.releaseInfinie = 1;
    banc.Commande(kCodeAdsrReleaseInfinie);
    banc.Gate(0, 1);
    const std::vector<float> attaque = banc.Rend(2);
    banc.Gate(0, 0);
    const std::vector<float> y = banc.Rend(2000);
    // Released during the attack, the level moves to S with the decay time constant.
    EXPECT_NEAR(ConstanteDeTemps(attaque.back(), y[0], 0.4, 44100.0), 5.0, 0.05);
    EXPECT_NEAR(y.back(), 0.4f, 1e-5);
    EXPECT_EQ(banc.adsr.SortieEtat(0), kEtatAdsrRelease);
    EXPECT_EQ(banc.adsr.SortieCompteurRelease(0), 2000);
}

TEST(CAdsr, LoopCyclesWhileGateHeldAndEndsInIdleOnRelease)
{
    BancAdsr banc;
    Reglage r;
    r.attaqueMs = 1.0f, r.slopMs = 2.0f, r.niveauSlop = 0.7f, r.decayMs = 2.0f, r.niveauSustain = 0.5f;
    r.releaseMs = 10.0f, r.bouclage = 1;
    banc.Regle(r);
    banc.Gate(0, 1);
    const std::vector<float> y = banc.Rend(1000);
    long cycles = 0;
    bool enHaut = false;
    for (float v : y)
    {
        if (!enHaut && v > 0.999f)
            ++cycles, enHaut = true;
        if (enHaut && v < 0.0001f)
            enHaut = false;
        ASSERT_LE(v, 1.0f);  // every cycle keeps the note's first peak
    }
    // One cycle: attack, slope and decay (~25 ms), release to 0.0001 (~85 ms).
    EXPECT_GT(cycles, 3);
    EXPECT_EQ(banc.adsr.SortieCompteurRelease(0), 0);

    banc.Gate(0, 0);
    const std::vector<float> fin = banc.Rend(1000);
    EXPECT_EQ(PremierAuDessus(fin, 0.999), -1);
    EXPECT_EQ(banc.adsr.SortieEtat(0), kEtatAdsrRepos);
}

TEST(CAdsr, ReducedVoiceCountLetsHigherVoicesFinish)
{
    BancAdsr banc(44100, 4);
    for (long v = 0; v < 4; ++v)
        banc.Gate(v, 1);
    banc.Rend(200);
    banc.param.nbrVoies = 2;
    banc.Commande(kCodeAdsrNbrVoies);
    // The gate falls on voice 1 and 3 only: each release stays on its voice.
    banc.Gate(1, 0);
    banc.Gate(3, 0);
    banc.Rend(20);
    EXPECT_EQ(banc.adsr.SortieEtat(0), kEtatAdsrSustain);
    EXPECT_EQ(banc.adsr.SortieEtat(1), kEtatAdsrRelease);
    EXPECT_EQ(banc.adsr.SortieEtat(2), kEtatAdsrSustain);
    EXPECT_EQ(banc.adsr.SortieEtat(3), kEtatAdsrRelease);
    EXPECT_LT(banc.adsr.SortieNiveauAdsr(3), 0.5f);
    banc.Rend(1000);
    EXPECT_EQ(banc.adsr.SortieEtat(3), kEtatAdsrRepos);
    // Voice 2, above the count, still sounds: it is rendered while not idle.
    EXPECT_EQ(banc.adsr.SortieEtat(2), kEtatAdsrSustain);
    EXPECT_EQ(banc.adsr.SortieCompteurActif(2), 1220);
}

// Only a trigger stream carries a gate. A shared source is read through voice
// 0's input in trigger mode 1, and through each voice's own input in mode 2.
TEST(CAdsr, GateIsReadOnlyFromTriggerStreamsByTriggerMode)
{
    struct Cas
    {
        long modeTrigg;
        long typeFlux;
        long sourceCommune;
        bool voie1Sonne;
    };
    const Cas cas[] = {
        {2, kFluxTrigger, 0, false}, {2, kFluxFlottant, 0, false}, {2, kFluxSynchro, 0, false},
        {1, kFluxTrigger, 1, true},  {2, kFluxTrigger, 1, false},  {1, kFluxFlottant, 1, false},
    };
    for (const Cas& c : cas)
    {
        BancAdsr banc(44100, 4, c.modeTrigg);
        for (long v = 0; v < 4; ++v)
        {
            banc.trigg.Buffer(v)->typeFlux = c.typeFlux;
            banc.trigg.Buffer(v)->sourceCommune = c.sourceCommune;
        }
        // Voice 0's source is high; voice 1's own record stays low.
        banc.Gate(0, 1);
        banc.Rend(2);
        const bool sonne = banc.adsr.SortieEtat(1) == kEtatAdsrAttaque;
        EXPECT_EQ(sonne, c.voie1Sonne) << c.modeTrigg << " " << c.typeFlux << " " << c.sourceCommune;
        EXPECT_EQ(banc.adsr.SortieEtat(0) == kEtatAdsrAttaque, c.typeFlux == kFluxTrigger);
    }
}

TEST(CAdsr, ResetAndSwitchOffClearBuffersOnce)
{
    BancAdsr banc(44100, 4);
    banc.Gate(0, 1);
    banc.Gate(2, 1);
    banc.Rend(50);

    // Command 53 turns the voice off; its next block zeroes it.
    banc.param.voie = 99;  // clamped to the last voice of the count, 3
    banc.Commande(kCodeAdsrResetVoie);
    EXPECT_EQ(banc.adsr.SortieEtat(3), kEtatAdsrEteint);
    banc.Gate(2, 0);
    banc.param.voie = 2;
    banc.Commande(kCodeAdsrResetVoie);
    EXPECT_EQ(banc.adsr.SortieEtat(2), kEtatAdsrEteint);
    banc.Rend(1);
    EXPECT_EQ(banc.adsr.SortieEtat(2), kEtatAdsrEteint);
    EXPECT_EQ(banc.adsr.SortieNiveauAdsr(2), 0.0f);
    EXPECT_EQ(banc.sortie[2]->adrEch[-kGarde], 0.0f);
    EXPECT_EQ(banc.sortie[2]->adrEch[kBloc - 1], 0.0f);
    // Command 53 also forgets a gate that is still high: the next block strikes again.
    banc.param.voie = 0;
    banc.Commande(kCodeAdsrResetVoie);
    banc.Rend(1);
    EXPECT_EQ(banc.adsr.SortieEtat(0), kEtatAdsrAttaque);

    for (long v = 0; v < kNbrVoiesMax; ++v)
        banc.adsr.LibereAdrOutput(kPortAdsrSortie, v);
    EXPECT_EQ(banc.adsr.OnOff(), 0);
    for (long v = 0; v < 4; ++v)
        EXPECT_EQ(banc.adsr.SortieEtat(v), kEtatAdsrEteint);
    banc.adsr.GestionAdsr();
    for (long v = 0; v < 4; ++v)
        for (long i = -kGarde; i < kBloc; ++i)
            ASSERT_EQ(banc.sortie[v]->adrEch[i], 0.0f) << v << " " << i;
    // Cleared once: later blocks leave the buffers alone.
    banc.sortie[0]->adrEch[5] = 0.25f;
    banc.adsr.GestionAdsr();
    EXPECT_EQ(banc.sortie[0]->adrEch[5], 0.25f);

    // Taken again, the voices start from off and wait for a new gate edge.
    banc.adsr.GetAdrOutput(kPortAdsrSortieBis, 0);
    banc.Rend(1);
    EXPECT_EQ(banc.adsr.SortieEtat(0), kEtatAdsrEteint);
}

// Long holds and releases into silence are where envelopes fall into
// subnormal numbers; the block must also run without allocating.
TEST(CAdsr, SilenceStaysFreeOfSubnormalsAndBlocksAllocateNothing)
{
    BancAdsr banc(44100, 32);
    Reglage r;
    r.attaqueMs = 0.0f, r.decayMs = 0.0f, r.niveauSustain = 0.0f, r.releaseMs = 0.0f;
    banc.Regle(r);
    for (long v = 0; v < 32; ++v)
        banc.Gate(v, 1);
    banc.param.releaseInfinie = 1;
    banc.Commande(kCodeAdsrReleaseInfinie);
    banc.Gate(31, 0);  // voice 31 holds S = 0 through an infinite release

    dsptest::CompteurAllocations compteur;
    for (long b = 0; b < 3000; ++b)
    {
        banc.adsr.GestionAdsr();
        if (b == 1500)
        {
            banc.param.releaseInfinie = 0;
            banc.Commande(kCodeAdsrReleaseInfinie);
            for (long v = 0; v < 16; ++v)
                banc.Gate(v, 0);
        }
        for (long v : {0L, 20L, 31L})
            ASSERT_EQ(dsptest::PremierSubnormal(banc.sortie[v]->adrEch - kGarde, kGarde + kBloc), -1)
                << "voice " << v << " block " << b;
    }
    EXPECT_EQ(compteur.Compte(), 0u);
    EXPECT_EQ(banc.sortie[20]->adrEch[kBloc - 1], 0.0f);
}

// The segment renderers the engine does not call: each starts from the
// voice's level with its own law and leaves the state its segment leads to.
TEST(CAdsr, SegmentRenderersStartFromTheLevelWithTheirLaw)
{
    BancAdsr banc;
    Reglage r;
    r.attaqueMs = 1.0f, r.slopMs = 1.0f, r.niveauSlop = 0.6f, r.decayMs = 1.0f, r.niveauSustain = 0.2f;
    r.releaseMs = 10.0f;
    banc.Regle(r);
    banc.Gate(0, 1);
    banc.Rend(300);
    const float c1 = static_cast<float>(1.0 - std::exp(-1.0 / 44.1));
    const float c10 = static_cast<float>(1.0 - std::exp(-1.0 / 441.0));
    const float* y = banc.sortie[0]->adrEch;

    struct Cas
    {
        const char* nom;
        void (CAdsr::*rendu)(long);
        long etatApres;
    };
    const Cas cas[] = {
        {"short attack", &CAdsr::MajBufferSortieAttaqueCourte, kEtatAdsrDecay},
        {"release", &CAdsr::MajBufferSortieRelease, kEtatAdsrRelease},
        {"sustain", &CAdsr::MajBufferSortieSustain, kEtatAdsrSustain},
        {"attack start", &CAdsr::MajBufferSortieDebutAttaque, kEtatAdsrAttaque},
        {"attack", &CAdsr::MajBufferSortieAttaque, kEtatAdsrAttaque},
        {"decay", &CAdsr::MajBufferSortieDecay, kEtatAdsrDecay},
    };
    for (const Cas& c : cas)
    {
        const float niveau = banc.adsr.SortieNiveauAdsr(0);
        (banc.adsr.*c.rendu)(0);
        float attendu = 0.0f;
        if (c.rendu == &CAdsr::MajBufferSortieAttaqueCourte)
            attendu = niveau;  // the level itself, then the slope towards L
        else if (c.rendu == &CAdsr::MajBufferSortieRelease)
            attendu = niveau + (0.0f - niveau) * c10;
        else if (c.rendu == &CAdsr::MajBufferSortieSustain)
            attendu = niveau + (0.2f - niveau) * static_cast<float>(1.0 - std::exp(-1.0 / 88.2));
        else if (c.rendu == &CAdsr::MajBufferSortieDebutAttaque)
            attendu = niveau + (0.0f - niveau) * static_cast<float>(1.0 - std::exp(-1.0 / 8.82));
        else if (c.rendu == &CAdsr::MajBufferSortieAttaque)
            attendu = static_cast<float>(niveau + (1.0 - niveau) * static_cast<double>(c1));
        else
            attendu = niveau + (0.2f - niveau) * c1;
        EXPECT_FLOAT_EQ(y[0], attendu) << c.nom;
        EXPECT_EQ(banc.adsr.SortieEtat(0), c.etatApres) << c.nom;
        EXPECT_EQ(banc.adsr.SortieNiveauAdsr(0), y[kBloc - 1]) << c.nom;
    }
}
