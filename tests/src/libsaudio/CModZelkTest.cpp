/*
 * Unit tests that drive a CModZelk engine directly: Init and Fin, the sample-rate change, the
 * Parametrage command codes and the patch bay of input and output jacks. The helpers build an
 * initialised engine, fill a command record with distinctive values, and snapshot the engine or
 * each module instance as raw bytes, so that a test can see exactly which modules a command or a
 * cable changed. The rate-change helpers set up an engine at 44.1 kHz, move it with ChgtFreqEch,
 * then step one module block by block to measure a time or a band centre. Several tests send many
 * commands to one engine in turn, so each check depends on the commands sent before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CModZelk.h"
#include "DspTestSupport.h"

namespace
{
// Returns a freshly initialised engine built from a default record; a failing Init is only
// recorded by EXPECT_EQ, so the engine is still returned and the test goes on.
std::unique_ptr<CModZelk> NouveauMoteur()
{
    auto m = std::make_unique<CModZelk>();
    ParamModZelk r;
    EXPECT_EQ(m->Init(&r), 0);
    return m;
}

// A command record with every field set to a value of its own, inside the
// ranges the parameter model uses and away from every default, so that a
// command that copies a field is seen to change its target.
ParamModZelk RecordComplet()
{
    // Built field by field so that each test gets its own copy and can edit it without the edits
    // reaching other tests.
    ParamModZelk r;
    r.freqEch = 48000.0f;
    r.nbrSorties = 2;
    r.limiteRelease = 2;
    r.nbrVoies = 8;
    r.valeur = 1;
    r.note = 60;
    r.velocite = 100;
    r.tempsAttaque = 10.0f;
    r.tempsSlop = 20.0f;
    r.tempsDecay = 30.0f;
    r.tempsRelease = 40.0f;
    r.seuil = -12.0f;
    r.reserveAdsr = 0.5f;
    r.niveauSlop = 0.7f;
    r.niveauSustain = 0.6f;
    r.motAdsr = 7;
    r.volumeVca = -6.0f;
    r.constanteAdsr = 1;
    r.bouclage = 1;
    r.retrigg = 1;
    r.index = 2;
    r.gamme = 4;
    r.zoneClavier = 2;
    r.rangeeAccord = 2;
    r.suiviClavier = 0;
    r.largeur = 0.3f;
    r.accordage = 1.01f;
    r.echelleQuartes = 0;
    r.transposition = 0.75f;
    r.accordOsc = 0.25f;
    r.modeSynchro = 1;
    r.modeJeu = 2;
    r.glissandoToujours = 1;
    r.sansRetrigg = 0;
    r.typeFiltre = 7;
    r.resonance = 0.5f;
    r.frequenceHz = 2000.0f;
    r.valeurNormee = 0.4f;
    r.gainDb = 6.0f;
    r.seuilZone = 30;
    r.pivotZone = 62;
    r.penteZone = 0.5f;
    r.triggBasZone = 40;
    r.triggHautZone = 80;
    r.portamentoZone = 2;
    r.bendZone = 2;
    r.plageBendOsc = 0.5f;
    r.baseBendFiltre = 3.0f;
    r.bend = 0.5f;
    r.molette = 0.3f;
    r.pression = 0.4f;
    r.tempsGlissando = 50.0f;
    r.gainBande = 3.0f;
    r.qualiteBande = 0.7f;
    r.actif = 1;
    r.canal = 3;
    r.niveau = -3.0f;
    r.option = 1;
    r.panBus1 = 0.7f;
    r.panBus2 = 0.6f;
    r.valeur1 = 0.1f;
    r.valeur2 = 0.2f;
    r.valeur3 = 0.3f;
    r.valeur4 = 0.4f;
    r.valeur5 = 0.5f;
    r.delaiTrigg1 = 12.0f;
    r.delaiTrigg2 = 24.0f;
    r.modeDelaiTrigg = 1;
    r.coupurePasseBas = 5000.0f;
    r.coupurePasseHaut = 200.0f;
    r.tempsGauche = 250.0f;
    r.tempsDroit = 375.0f;
    r.reinjectionGauche = -6.0f;
    r.reinjectionDroite = -9.0f;
    r.croiseeGauche = -12.0f;
    r.croiseeDroite = -15.0f;
    r.synchroTempo = 1;
    r.tempo = 100.0f;
    r.diviseurGauche = 2;
    r.diviseurDroit = 3;
    r.niveauEffet = -4.0f;
    r.niveauDirect = -2.0f;
    r.typeEffet = 1;
    r.effet1 = 0.4f;
    r.effet2 = 12.0f;
    r.effet3 = 0.8f;
    r.effet4 = 0.2f;
    r.effet5 = 0.6f;
    r.vitesse = 2.5f;
    r.largeurLfo = 0.3f;
    r.retardLfo = 100.0f;
    r.fonduLfo = 200.0f;
    r.pas = 2;  // a step for 85 and 89, a row for 90
    r.valeurPas1 = 0.1f;
    r.valeurPas2 = 0.2f;
    r.valeurPas3 = 0.3f;
    r.optionPas1 = 4;
    r.optionPas2 = 5;
    r.optionPas3 = 1;
    r.optionPas4 = 1;
    r.optionSequence = 1;
    r.glisse1 = 10.0f;
    r.glisse2 = 20.0f;
    r.glisse3 = 30.0f;
    r.glisse4 = 40.0f;
    r.tenue = 50.0f;
    r.choixSequence = 3;
    r.valeurOscillateurs = 1;
    return r;
}

// The raw bytes of an object: any field a command writes shows up here.
template <class T>
std::vector<unsigned char> Octets(const T& objet)
{
    // Copies every byte of the object, padding and any pointer members included, so a command that
    // only moves a pointer inside a module still counts as a change.
    const auto* p = reinterpret_cast<const unsigned char*>(&objet);
    return std::vector<unsigned char>(p, p + sizeof(T));
}

// Every module instance of the rack by name, as raw bytes.
std::map<std::string, std::vector<unsigned char>> EtatModules(const CModZelk& m)
{
    // Names are 1-based through the lambda, so oscillateurs[0] becomes "osc1"; these names must
    // match the sets written out in EachCodeReachesItsModules and EveryInputReachesItsModule.
    std::map<std::string, std::vector<unsigned char>> e;
    auto n = [](const char* base, long i) { return std::string(base) + std::to_string(i + 1); };
    for (long i = 0; i < CModZelk::kNbrOscillateurs; ++i)
        e[n("osc", i)] = Octets(m.oscillateurs[i]);
    for (long i = 0; i < CModZelk::kNbrFiltres; ++i)
        e[n("filtre", i)] = Octets(m.filtres[i]);
    for (long i = 0; i < CModZelk::kNbrAdsr; ++i)
        e[n("adsr", i)] = Octets(m.adsr[i]);
    for (long i = 0; i < CModZelk::kNbrVca; ++i)
        e[n("vca", i)] = Octets(m.vca[i]);
    e["mixe"] = Octets(m.mixe);
    e["triggDelai"] = Octets(m.triggDelai);
    e["noise"] = Octets(m.noise);
    for (long i = 0; i < CModZelk::kNbrLfo; ++i)
        e[n("lfo", i)] = Octets(m.lfo[i]);
    for (long i = 0; i < CModZelk::kNbrSuiveurs; ++i)
        e[n("suiveur", i)] = Octets(m.suiveurs[i]);
    e["formant"] = Octets(m.formant);
    e["ringMod"] = Octets(m.ringMod);
    e["bodshift"] = Octets(m.bodshift);
    for (long i = 0; i < CModZelk::kNbrSamples; ++i)
        e[n("sample", i)] = Octets(m.samples[i]);
    // Each bus has one instance of each effect, so bus 1 gives "resonnateur1", "delai1", "chorus1"
    // and "phaser1".
    for (long i = 0; i < CModZelk::kNbrBus; ++i)
    {
        e[n("resonnateur", i)] = Octets(m.resonnateurs[i]);
        e[n("delai", i)] = Octets(m.delais[i]);
        e[n("chorus", i)] = Octets(m.chorus[i]);
        e[n("phaser", i)] = Octets(m.phasers[i]);
    }
    e["sequenceur"] = Octets(m.sequenceur);
    return e;
}

std::set<std::string> ModulesChanges(const std::map<std::string, std::vector<unsigned char>>& avant,
                                     const std::map<std::string, std::vector<unsigned char>>& apres)
{
    // Walks the earlier snapshot and uses at() on the later one; both come from EtatModules and so
    // hold the same keys.
    std::set<std::string> changes;
    for (const auto& [nom, octets] : avant)
        if (apres.at(nom) != octets)
            changes.insert(nom);
    return changes;
}

// The whole engine object plus the transport trigger records, which live in
// the engine's output buffers.
std::vector<unsigned char> EtatMoteur(CModZelk& m)
{
    // The trigger records are not inside the engine object, so Octets(m) alone would miss a
    // command that only strikes a transport trigger; the first six words of slot 0 of each are
    // appended.
    std::vector<unsigned char> e = Octets(m);
    for (long type : {SortiesMoteur::kTypeTransport1, SortiesMoteur::kTypeTransport2})
    {
        const int64_t* mots = m.SortieTrigger(type)[0].adrFlux;
        const auto* p = reinterpret_cast<const unsigned char*>(mots);
        e.insert(e.end(), p, p + 6 * sizeof(int64_t));
    }
    return e;
}

const std::set<long>& CodesValides()
{
    // Built once, on the first call, by an immediately invoked lambda; the ranges add up to
    // 9+9+6+1+4+9+2+5+1+1+11+10+1+8+10 = 87 codes, the count
    // InvalidCodesChangeNothingAndValidCodesActOnTheEngine expects.
    static const std::set<long> codes = [] {
        std::set<long> c;
        auto plage = [&c](long a, long b) {
            for (long i = a; i <= b; ++i)
                c.insert(i);
        };
        plage(1, 9);
        plage(16, 24);
        plage(26, 31);
        c.insert(34);
        plage(36, 39);
        plage(41, 49);
        c.insert(60);
        c.insert(61);
        plage(64, 68);
        c.insert(70);
        c.insert(73);
        plage(80, 90);
        plage(96, 105);
        c.insert(112);
        plage(114, 121);
        plage(128, 137);
        return c;
    }();
    return codes;
}
}  // namespace

// ---------------------------------------------------------------- Init, Fin

TEST(CModZelkInit, StateAndTablesAfterInit)
{
    auto m = NouveauMoteur();
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        EXPECT_EQ(m->etatVoie[v], kEtatVoieRepos) << v;
        EXPECT_EQ(m->noteVoie[v], -1) << v;
        EXPECT_EQ(m->noteGlissee[v], 64.0f) << v;
        EXPECT_EQ(m->sautGlissando[v], 1) << v;
        EXPECT_EQ(m->veloVoie[v], 0.0f) << v;
        // Every voice in every zone starts at 508, the index at which the semitone table holds
        // exactly 1.0, as a case below checks.
        for (long z = 1; z <= 4; ++z)
            EXPECT_EQ(m->suiviClavier.Position(z, v), 508.0f);
    }
    for (long i = 0; i < CModZelk::kProfondeurPile; ++i)
        EXPECT_EQ(m->pileNotes[i], -1);

    const auto& t = m->tables;
    const DescripteurTable sinus = t.Sinus();
    // Each case pairs a value read from the engine with its expected value, compared exactly as
    // doubles; a float widens without loss, so an expected float literal must be the very float
    // the engine stores.
    const struct
    {
        const char* quoi;
        double valeur, attendu;
    } cas[] = {
        {"sine point 8192 closes the cycle", sinus.adr[8192], sinus.adr[0]},
        {"tableDemiTons[508]", t.DemiTons()[508], 1.0},
        {"tableDemiTons[520]", t.DemiTons()[520], 2.0},
        {"tableVelocite[0]", t.Velocite()[0], 1.0f / 127.0f},
        {"tableVelocite[126]", t.Velocite()[126], 1.0},
        {"tableQuartes25[12]", t.Quartes25()[12], 1.0},
        {"tableQuartes25[13]", t.Quartes25()[13], 4.0f / 3.0f},
        {"tableBend48[0]", t.Bend48()[0], static_cast<float>(std::pow(2.0, 1.0 / 12.0))},
        {"tableBend48[47]", t.Bend48()[47], 16.0},
        // One step of the drift generator from 0.1: 3.9999996 x 0.1 x 0.9.
        {"first detuneVoie", m->detuneVoie[0], static_cast<float>(0.35999996 * 0.0001) + 1.0f},
        {"first gainGaucheVoie", m->gainGaucheVoie[0], static_cast<float>(0.5 + 0.35999996 * (0.1 * 0.35999996 + 0.01))},
        {"echParMs", m->echParMs, 44.1f},
        {"nbrEchSynthese", static_cast<double>(m->nbrEchSynthese), 44.0},
        {"nbrEchBuffer", static_cast<double>(m->nbrEchBuffer), static_cast<double>(m->nbrEchSynthese + m->nbrEchGarde)},
        {"nbrEchDouble", static_cast<double>(m->nbrEchDouble), 88.0},
        {"nbrVoiesActives", static_cast<double>(m->nbrVoiesActives), 16.0},
        {"nbrVoiesPoly", static_cast<double>(m->nbrVoiesPoly), 3.0},
        {"modePoly", static_cast<double>(m->modePoly), 1.0},
        {"sansRetrigg", static_cast<double>(m->sansRetrigg), 1.0},
        {"vitesseGlissando", m->vitesseGlissando, 1.0},
        {"frequenceBase", m->frequenceBase, 261.62f},
        {"baseBendOsc", m->baseBendOsc, 1.0594631f},
        {"baseBendFiltre", m->baseBendFiltre, 2.0},
        {"bendFiltre of filter 4", m->bendFiltre[3], 0.0},
        {"bendFiltre of filter 3", m->bendFiltre[2], 1.0},
        {"bus 2 left pan", m->gainsPan[2], 0.0},
        {"bus 1 right pan", m->gainsPan[1], 1.0},
        {"coef10ms", m->coef10ms, static_cast<float>(1.0 - std::exp(-1.0 / (10.0 * 44.1f)))},
        {"filter 1 cutoff", m->reglageFiltre[0].frequence, 10000.0},
        {"filter 2 cutoff", m->reglageFiltre[1].frequence, 1000.0},
        {"filter type", static_cast<double>(m->reglageFiltre[3].type), 6.0},
        {"oscillator ratio", m->reglageOsc[8].rapport, 0.4f},
        {"oscillator width", m->reglageOsc[0].largeur, 0.2f},
        {"oscillator zone", static_cast<double>(m->reglageOsc[4].zoneClavier), 1.0},
        {"initialised", static_cast<double>(m->initialise), 1.0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.valeur, c.attendu) << c.quoi;

    // -1 marks an unpatched jack, in both the input and the output tables.
    for (long i = 0; i < kNbrJacksEntree; ++i)
        EXPECT_EQ(m->RetourneConnectionEntree(i), -1);
    for (long o = 0; o < kNbrJacksSortie; ++o)
        EXPECT_EQ(m->RetourneConnectionSortie(o), -1);

    // The modules borrow the engine's tables instead of building their own.
    EXPECT_EQ(m->paramFiltrage.tablePuissance512.adr, t.Puissance512().adr);
    EXPECT_EQ(m->paramFormant.tangente.adr, t.Tangente().adr);
    EXPECT_EQ(m->paramSample.tablePuissance64, t.Puissance64().adr);
    EXPECT_EQ(m->paramLfo.tableSinus, sinus.adr);
    EXPECT_EQ(m->lfo[0].GetAdrTableSinus(), sinus.adr);
    EXPECT_EQ(m->paramRingMod.tableSinus, sinus.adr);
    EXPECT_EQ(m->paramBodshift.sinus.adr, sinus.adr);

    // Modules run 3 voices until the play-mode commands arrive; the
    // amplifiers' bus outputs are held for every slot.
    EXPECT_EQ(m->adsr[7].NbrVoies(), 3);
    EXPECT_EQ(m->vca[1].NbrVoies(), 3);
    // Every voice slot of both amplifiers must have its own bus output buffer, distinct across
    // voices and across buses.
    for (long b = 0; b < CModZelk::kNbrVca; ++b)
        for (long v = 0; v < kNbrVoiesMax; ++v)
            ASSERT_NE(m->echVca[b][v], nullptr);
    EXPECT_NE(m->echVca[0][0], m->echVca[0][1]);
    EXPECT_NE(m->echVca[0][0], m->echVca[1][0]);
}

TEST(CModZelkInit, FinIsSafeTwiceAndOnAnEngineNeverInitialised)
{
    {
        auto m = NouveauMoteur();
        // A cable is made first, so Fin runs with a patched input and its cleanup is exercised.
        m->ValideConnection(0, 0);
        m->Fin();
        m->Fin();
        // Fin releases the amplifiers' buffers and leaves their pointers null, so a second Fin
        // finds nothing left to free.
        EXPECT_EQ(m->echVca[0][0], nullptr);
    }
    {
        // An engine that never had Init must also take Fin twice in a row.
        CModZelk jamais;
        jamais.Fin();
        jamais.Fin();
    }
    // After Fin the engine is no longer initialised: a block rendered by
    // mistake, or host samples pushed and pulled, touch none of the freed
    // buffers, and nothing is delivered. Init again after Fin rebuilds a
    // working engine.
    auto m = std::make_unique<CModZelk>();
    ParamModZelk r;
    ASSERT_EQ(m->Init(&r), 0);
    m->Fin();
    EXPECT_EQ(m->initialise, 0);
    float g[44] = {}, d[44] = {};
    m->Synthese(g, d);
    // compte asks for 44 samples; the engine must report 0 delivered and 0 waiting.
    long compte = 44, encore = 0;
    m->EntreeEchantillons(g, d, 44);
    m->SortieEchantillons(g, d, &compte, &encore);
    EXPECT_EQ(compte, 0);
    EXPECT_EQ(encore, 0);
    // Init after Fin must rebuild the buffers and the patch bay, shown by a cable that is recorded
    // again.
    ASSERT_EQ(m->Init(&r), 0);
    EXPECT_EQ(m->initialise, 1);
    m->ValideConnection(94, 0);
    EXPECT_EQ(m->RetourneConnectionEntree(0), 94);
    m->Fin();
}

// ---------------------------------------------------------------- Rate change

TEST(CModZelkChgtFreq, RecomputesRateConstantsAndKeepsGeometryAndCables)
{
    for (float rate : {48000.0f, 96000.0f, 22050.0f})
    {
        // A new engine for each rate, so each check starts from 44.1 kHz and not from the previous
        // rate.
        auto m = NouveauMoteur();
        const long garde = m->nbrEchGarde;
        m->ValideConnection(94, 0);
        // All voices are forced to sounding so that the change is seen to return each one to idle.
        for (long v = 0; v < kNbrVoiesMax; ++v)
            m->etatVoie[v] = kEtatVoieSonne;
        m->ChgtFreqEch(rate);
        EXPECT_EQ(m->echParMs, rate / 1000.0f);
        EXPECT_EQ(m->frequenceEch, rate);
        EXPECT_EQ(m->periodeEch, 1.0f / rate);
        const double echParMs = rate / 1000.0f;
        // The expected coefficients are computed in double and rounded to float; EXPECT_EQ then
        // needs the engine's value to round to the same float.
        EXPECT_EQ(m->coef01ms, static_cast<float>(1.0 - std::exp(-1.0 / (0.1 * echParMs))));
        EXPECT_EQ(m->coef3ms, static_cast<float>(1.0 - std::exp(-1.0 / (3.0 * echParMs))));
        EXPECT_EQ(m->coef100ms, static_cast<float>(1.0 - std::exp(-1.0 / (100.0 * echParMs))));
        // The guard length is block geometry and stays as it was; the cable and LFO1's switch must
        // also survive.
        EXPECT_EQ(m->nbrEchGarde, garde);
        for (long v = 0; v < kNbrVoiesMax; ++v)
            EXPECT_EQ(m->etatVoie[v], kEtatVoieRepos);
        EXPECT_EQ(m->RetourneConnectionEntree(0), 94);
        EXPECT_EQ(m->lfo[0].OnOff(), 1);
    }
}

// ADSR1 fed by the key gate (a cable into its trigger input) and taken by a
// cable: a held key restarts its attack after the rate change, a released
// note falls silent.
TEST(CModZelkChgtFreq, CutsReleasedNotesAndRestartsHeldKeys)
{
    auto m = NouveauMoteur();
    ParamModZelk r = RecordComplet();
    // A 50 ms attack with sustain at 1 and a 2000 ms release: voice 1 still sounds well above 0.1
    // when the rate changes, so silencing it is the change's doing.
    r.tempsAttaque = 50.0f;
    r.tempsDecay = 1.0f;
    r.niveauSlop = 1.0f;
    r.niveauSustain = 1.0f;
    r.tempsRelease = 2000.0f;
    r.bouclage = 0;
    r.retrigg = 0;
    r.valeur = 0;
    // Code 2 sends the envelope settings to ADSR1, as EachCodeReachesItsModules notes.
    m->Parametrage(&r, 2);
    m->ValideConnection(77, 136);  // key gate -> ADSR1 trigger
    m->ValideConnection(49, 72);   // ADSR1 taken
    BufferAudio* gate = m->SortieTrigger(SortiesMoteur::kTypeGate);

    // TriggOnOff takes the gate level and the voice; both keys are struck on the shared key gate.
    m->TriggOnOff(gate, 1, 0);  // voice 0 held
    m->TriggOnOff(gate, 1, 1);  // voice 1 struck, released below
    // The envelope is stepped directly, a block per call, with no renderer involved.
    for (int b = 0; b < 20; ++b)
        m->adsr[0].GestionAdsr();
    m->TriggOnOff(gate, 0, 1);
    m->ReinitReTrigg(gate);
    for (int b = 0; b < 5; ++b)
        m->adsr[0].GestionAdsr();
    ASSERT_EQ(m->adsr[0].SortieEtat(1), kEtatAdsrRelease);
    ASSERT_GT(m->adsr[0].SortieNiveauAdsr(1), 0.1f) << "a long release still sounds";
    // More than 20 active blocks on voice 0, so a restart shows as a counter back at 0 or 1.
    ASSERT_GT(m->adsr[0].SortieCompteurActif(0), 20);

    m->ChgtFreqEch(48000.0f);
    EXPECT_EQ(m->adsr[0].SortieEtat(1), kEtatAdsrEteint);
    EXPECT_EQ(m->adsr[0].SortieEtat(0), kEtatAdsrAttaque) << "the held key restarted in the flush block";
    EXPECT_LE(m->adsr[0].SortieCompteurActif(0), 1) << "a new note began";
    // One more block, to show that voice 1 stays off and was not only silenced for the flush
    // block.
    m->adsr[0].GestionAdsr();
    EXPECT_EQ(m->adsr[0].SortieEtat(1), kEtatAdsrEteint);
}

namespace
{
// An engine set up at 44.1 kHz by `reglage`, then moved to `rate` with no
// setting sent again.
template <class Reglage>
std::unique_ptr<CModZelk> MoteurDeplace(float rate, Reglage reglage)
{
    // The lambda gets the engine and a full record to edit and send; ChgtFreqEch is skipped at
    // 44.1 kHz, where the engine already is.
    auto m = NouveauMoteur();
    ParamModZelk r = RecordComplet();
    reglage(*m, r);
    if (rate != 44100.0f)
        m->ChgtFreqEch(rate);
    return m;
}

// 44 samples per block: 0.998 ms at 44.1 kHz, 0.917 ms at 48 kHz, 0.458 ms at 96 kHz.
double MsParBloc(float rate) { return 44.0 * 1000.0 / rate; }

// Time for ADSR3's attack (20 ms) to reach 1 - 1/e of its target.
double ConstanteAttaqueMs(float rate)
{
    // Attack 20 ms with slop and sustain at 1 and no looping or retrigger, so the output rises
    // steadily toward 1 and crosses 1 - 1/e ≈ 0.632 once.
    auto m = MoteurDeplace(rate, [](CModZelk& e, ParamModZelk& r) {
        r.tempsAttaque = 20.0f;
        r.niveauSlop = 1.0f;
        r.niveauSustain = 1.0f;
        r.bouclage = 0;
        r.retrigg = 0;
        e.Parametrage(&r, 4);
    });
    // The second cable gives ADSR3 a user, which is what turns a module's OnOff on in
    // EveryOutputCountsItsUsersAndGivesThemBack.
    m->ValideConnection(77, 138);  // key gate -> ADSR3 trigger
    m->ValideConnection(51, 72);   // ADSR3 taken
    const BufferAudio* sortie = m->RechercheAdresseSortie(51, 0);
    m->TriggOnOff(m->SortieTrigger(SortiesMoteur::kTypeGate), 1, 0);
    for (long bloc = 0; bloc < 1000; ++bloc)
    {
        m->adsr[2].GestionAdsr();
        for (long i = 0; i < sortie->nbrEchSynthese; ++i)
            if (sortie->adrEch[i] >= 1.0f - std::exp(-1.0f))
                return (bloc * sortie->nbrEchSynthese + i + 1) * 1000.0 / rate;
    }
    // -1 after 1000 blocks with no crossing, which then fails the ASSERT_NEAR on the caller's
    // side.
    return -1.0;
}

// Time from a key retrigger until LFO1 (delay 100 ms) leaves zero.
double DelaiLfoMs(float rate)
{
    auto m = MoteurDeplace(rate, [](CModZelk& e, ParamModZelk& r) {
        // A fade of 0 makes the output jump from 0 at the end of the delay, and tempo sync off
        // keeps the delay in milliseconds.
        r.vitesse = 1.0f;
        r.retardLfo = 100.0f;
        r.fonduLfo = 0.0f;
        r.synchroTempo = 0;
        e.Parametrage(&r, 83);
    });
    m->ValideConnection(98, 72);  // LFO1 sample-and-hold output, never 0 once faded in
    const BufferAudio* sortie = m->RechercheAdresseSortie(98, 0);
    // The voice state and the retrigger go straight to LFO1 through its own codes, in that order,
    // skipping the engine's note routines.
    m->paramLfo.voie = 0;
    m->paramLfo.etat = kEtatVoieSonne;
    m->lfo[0].Parametrage(&m->paramLfo, CLfo::kCodeEtatVoie);
    m->lfo[0].Parametrage(&m->paramLfo, CLfo::kCodeRetrigg);
    for (long bloc = 0; bloc < 10000; ++bloc)
    {
        m->lfo[0].GestionLfo();
        // Only the first sample of each block is read, so the result has one-block resolution; the
        // caller's tolerance is one 44.1 kHz block at every rate.
        if (sortie->adrEch[0] != 0.0f)
            return bloc * MsParBloc(rate);
    }
    return -1.0;
}

// The frequency of largest response of an impulse response: a 5 Hz scan,
// then a 0.25 Hz scan around its best point.
double Centre(const std::vector<float>& reponse, float rate, double deHz, double aHz)
{
    // A coarse pass over the given range, then a fine pass over ±5 Hz around its best point: a
    // best of 1000 Hz leads to a scan of 995 to 1005 Hz in 0.25 Hz steps. If no frequency gives a
    // positive amplitude, the result is 0.
    double centre = 0.0;
    for (double pas : {5.0, 0.25})
    {
        double meilleur = 0.0;
        for (double f = deHz; f <= aHz; f += pas)
        {
            const double a = dsptest::AmplitudeGoertzel(reponse, rate, f);
            if (a > meilleur)
            {
                meilleur = a;
                centre = f;
            }
        }
        deHz = centre - 5.0;
        aHz = centre + 5.0;
    }
    return centre;
}

// Centre of band 8 (1000 Hz) of bus 1's filter bank.
double CentreBancFiltres(float rate)
{
    auto m = MoteurDeplace(rate, [](CModZelk& e, ParamModZelk& r) {
        // Band 8 (index 7) boosted by 12 dB with a quality of 1 gives a clear peak to find.
        r.index = 7;
        r.gainBande = 12.0f;
        r.qualiteBande = 1.0f;
        e.Parametrage(&r, 64);
    });
    std::vector<float> bloc(44, 0.0f), reponse;
    for (int b = 0; b < 200; ++b)  // let the coefficients glide to the new design
        m->resonnateurs[0].Traitement(bloc.data(), 44);
    // An impulse at the first sample of the first block, then 99 silent blocks, gives a
    // 4400-sample response.
    for (int b = 0; b < 100; ++b)
    {
        std::fill(bloc.begin(), bloc.end(), 0.0f);
        bloc[0] = b == 0 ? 1.0f : 0.0f;
        m->resonnateurs[0].Traitement(bloc.data(), 44);
        reponse.insert(reponse.end(), bloc.begin(), bloc.end());
    }
    return Centre(reponse, rate, 800.0, 1250.0);
}

// Centre of the formant filter's band 1 (1000 Hz, Q 10) in voice 0.
double CentreFormant(float rate)
{
    auto m = MoteurDeplace(rate, [](CModZelk& e, ParamModZelk& r) {
        r.canal = 0;
        r.frequenceHz = 1000.0f;
        r.gainDb = 12.0f;
        r.resonance = 10.0f;
        // The three modulation amounts are zeroed so that only the set frequency places the band.
        r.valeur1 = r.valeur2 = r.valeur3 = 0.0f;
        e.Parametrage(&r, 129);
    });
    m->ValideConnection(136, 187);  // host input, left -> formant audio
    m->ValideConnection(153, 72);
    // Voice 0 is marked as sounding through the formant's own code, since no note is played.
    m->paramFormant.indice = 0;
    m->paramFormant.etatVoie = kEtatVoieSonne;
    m->formant.Parametrage(&m->paramFormant, CFormant::kCodeEtatVoie);
    // The impulse is written straight into the engine's left host-input buffer, which the cable at
    // input 187 routes to the formant.
    float* entree = m->sortiesMoteur.Buffer(SortiesMoteur::kTypeExterneGauche, 0)->adrEch;
    const BufferAudio* sortie = m->RechercheAdresseSortie(153, 0);
    std::vector<float> reponse;
    for (int b = 0; b < 300; ++b)
    {
        std::fill(entree, entree + 44, 0.0f);
        // Coefficients glide for 200 silent blocks, then 100 blocks are recorded from the impulse
        // on.
        entree[0] = b == 200 ? 1.0f : 0.0f;  // after the coefficients have glided
        m->formant.GestionFormant();
        if (b >= 200)
            reponse.insert(reponse.end(), sortie->adrEch, sortie->adrEch + 44);
    }
    return Centre(reponse, rate, 800.0, 1250.0);
}
}  // namespace

// A rate change with no setting sent again keeps every time and frequency
// that the modules derived from the settings of 44.1 kHz.
TEST(CModZelkChgtFreq, TimesAndBandsFollowTheRateWithoutThePatchSentAgain)
{
    // The 44.1 kHz results are first checked against the set values, then used as the baseline for
    // the other rates.
    const double attaque = ConstanteAttaqueMs(44100.0f);
    const double delai = DelaiLfoMs(44100.0f);
    const double banc = CentreBancFiltres(44100.0f);
    const double formant = CentreFormant(44100.0f);
    ASSERT_NEAR(attaque, 20.0, MsParBloc(44100.0f));
    ASSERT_NEAR(delai, 100.0, MsParBloc(44100.0f));
    ASSERT_NEAR(banc, 1000.0, 20.0);
    ASSERT_NEAR(formant, 1000.0, 20.0);
    for (float rate : {48000.0f, 96000.0f})
    {
        EXPECT_NEAR(ConstanteAttaqueMs(rate), attaque, MsParBloc(rate)) << rate;
        EXPECT_NEAR(DelaiLfoMs(rate), delai, MsParBloc(44100.0f)) << rate;
        // Band centres must agree within 1 %, times within one block of the rate being tested,
        // except the LFO delay, whose read has 44.1 kHz block resolution.
        EXPECT_NEAR(CentreBancFiltres(rate), banc, 0.01 * banc) << rate;
        EXPECT_NEAR(CentreFormant(rate), formant, 0.01 * formant) << rate;
    }
}

// ---------------------------------------------------------------- Commands

// One engine takes every code in turn: an invalid code must leave it exactly
// as it was, a valid one must change it (each acts on its own fields, so the
// codes before it do not hide its effect).
TEST(CModZelkParametrage, InvalidCodesChangeNothingAndValidCodesActOnTheEngine)
{
    // Codes whose whole effect is a note routine (tested with those
    // routines), 102, which the oscillators accept and ignore, and 39 and 88,
    // whose effect the play-mode change of code 24 has already produced (the
    // release limit n - 1, the sequencer stopped).
    const std::set<long> routines = {24, 39, 41, 88, 102, 112};
    auto m = NouveauMoteur();
    long valides = 0;
    // Codes run from -3 to 300 on the same engine; each is judged by its change against the state
    // just before it, so effects do not pile up in the check.
    for (long code = -3; code <= 300; ++code)
    {
        // A fresh record for each code, compared byte for byte afterwards. Its width of 0.3
        // already lies inside the 0 to 0.5 clamp, so even code 16 leaves it unchanged.
        ParamModZelk r = RecordComplet();
        const ParamModZelk copie = r;
        const auto avant = EtatMoteur(*m);
        EXPECT_EQ(m->Parametrage(&r, code), 0) << code;
        const bool change = EtatMoteur(*m) != avant;
        const bool valide = CodesValides().count(code) != 0;
        valides += valide ? 1 : 0;
        if (!valide)
        {
            EXPECT_FALSE(change) << "code " << code;
        }
        else if (routines.count(code) == 0)
        {
            EXPECT_TRUE(change) << "code " << code;
        }
        // Only command 16 writes into the caller's record (the clamped width).
        EXPECT_EQ(std::memcmp(&r, &copie, sizeof r), 0) << code;
    }
    // Every code in CodesValides was visited, 87 in all.
    EXPECT_EQ(valides, 87);
}

TEST(CModZelkParametrage, EachCodeReachesItsModules)
{
    using S = std::set<std::string>;
    // Sets use the same names EtatModules gives, so they compare directly with ModulesChanges.
    const S oscillateurs = {"osc1", "osc2", "osc3", "osc4", "osc5", "osc6", "osc7", "osc8", "osc9"};
    const S enveloppes = {"adsr1", "adsr2", "adsr3", "adsr4", "adsr5", "adsr6", "adsr7", "adsr8"};
    S derive = oscillateurs;
    // Code 128 reaches the nine oscillators and filters 1 to 3.
    derive.insert({"filtre1", "filtre2", "filtre3"});
    const struct
    {
        long code;
        S modules;
    } cas[] = {
        {2, enveloppes},  // 54 to ADSR1, then 55 to all eight
        {3, enveloppes},
        {4, {"adsr3"}},
        {9, {"adsr8"}},
        {16, {"osc3"}},   // index 2
        {17, {}},         // filter settings wait for the renderer
        {20, {}},
        {21, {"mixe"}},
        {22, {"mixe"}},
        {23, {"mixe"}},
        {27, {}},
        {31, {}},
        {34, {}},
        {36, {}},
        {37, {}},
        {38, {}},
        {39, {}},
        {42, {"filtre1"}},
        {45, {"filtre4"}},
        {46, {"osc3"}},
        {47, {"osc3"}},
        {48, {"vca1"}},
        {49, {"vca2"}},
        {60, {}},
        {61, {}},
        {64, {"resonnateur1"}},
        {65, {"resonnateur2"}},
        {66, {"vca1"}},
        {67, {"vca2"}},
        {68, {"triggDelai"}},
        {70, {"noise"}},
        {73, {"delai1"}},
        {80, {"delai2"}},
        {81, {"chorus1"}},
        {82, {"chorus2"}},
        {83, {"lfo1"}},
        {84, {"lfo2"}},
        {85, {"sequenceur"}},
        {86, {"sequenceur"}},
        {87, {"sequenceur"}},
        {88, {"sequenceur"}},
        {89, {"sequenceur"}},
        {90, {"sequenceur"}},
        {96, {"sequenceur"}},  // a chord row taken: the sequencer gains a user
        {99, {"sequenceur"}},
        {100, {"sequenceur"}},
        {103, {}},
        {104, {}},
        {105, {}},
        {114, {"suiveur1"}},
        {117, {"suiveur4"}},
        {118, {"sample1"}},
        {119, {"sample2"}},
        {120, {"ringMod"}},
        {121, {}},
        {128, derive},  // filter 4 has no drift
        {129, {"formant"}},
        {130, {"bodshift"}},
        {131, {"phaser1"}},
        {132, {"phaser2"}},
        {133, {}},
        {134, {}},
        {135, {}},
        {136, {}},
        {137, {"formant"}},
    };
    // One engine takes the codes in turn; each acts on fields of its own,
    // except that codes 2 and 3 both send the infinite-release flag to all
    // eight envelopes, so code 3 sends the other value.
    auto m = NouveauMoteur();
    for (const auto& c : cas)
    {
        ParamModZelk r = RecordComplet();
        // Code 3 gets valeur 0 and the rest get 1, so code 3's infinite-release flag differs from
        // the one code 2 just sent and the envelopes show a change.
        r.valeur = c.code == 3 ? 0 : 1;
        const auto avant = EtatModules(*m);
        m->Parametrage(&r, c.code);
        EXPECT_EQ(ModulesChanges(avant, EtatModules(*m)), c.modules) << "code " << c.code;
    }
}

// Where a command copies fields into a module record under other names or
// in another order, the record must hold each value in its own place.
TEST(CModZelkParametrage, RecordFieldsLandInTheirPlaces)
{
    auto m = NouveauMoteur();
    ParamModZelk r = RecordComplet();

    // Code 2 resets the threshold, reserve and reserve word to 0, 1 and 0; code 5 then brings in
    // the record's -12, 0.5 and 7.
    m->Parametrage(&r, 2);
    EXPECT_EQ(m->paramAdsr.tempsRelease, 40.0f);
    EXPECT_EQ(m->paramAdsr.seuil, 0.0f);
    EXPECT_EQ(m->paramAdsr.reserveAdsr, 1.0f);
    EXPECT_EQ(m->paramAdsr.motReserve, 0);
    EXPECT_EQ(m->paramAdsr.releaseInfinie, 1);
    m->Parametrage(&r, 5);
    EXPECT_EQ(m->paramAdsr.seuil, -12.0f);
    EXPECT_EQ(m->paramAdsr.reserveAdsr, 0.5f);
    EXPECT_EQ(m->paramAdsr.motReserve, 7);

    m->Parametrage(&r, 43);
    // The array is not in field order: index 3 holds valeur5 (0.5) and index 4 valeur4 (0.4).
    const float fm[5] = {0.1f, 0.2f, 0.3f, 0.5f, 0.4f};  // valeur5 drives the resonance input
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m->paramFiltrage.profondeurFm[i], fm[i]) << i;

    m->Parametrage(&r, 21);
    EXPECT_EQ(m->paramMixe.numMixe, 3);
    EXPECT_EQ(m->paramMixe.valeur, -3.0f);
    EXPECT_EQ(m->paramMixe.inverse, 1);
    EXPECT_EQ(m->paramMixe.clip, 1);

    // Code 64 is bus 1's filter bank: band 2 from index, gain and quality from the record, and the
    // bank marked in on bus 1 only.
    m->Parametrage(&r, 64);
    EXPECT_EQ(m->paramResonnateur.bande, 2);
    EXPECT_EQ(m->paramResonnateur.gainDb, 3.0f);
    EXPECT_EQ(m->paramResonnateur.qualite, 0.7f);
    EXPECT_EQ(m->bancBus[0], 1);
    EXPECT_EQ(m->bancBus[1], 0);

    m->Parametrage(&r, 66);
    EXPECT_EQ(m->paramVca.volume, -6.0f);
    EXPECT_EQ(m->paramVca.clip, 1);

    m->Parametrage(&r, 81);
    EXPECT_EQ(m->paramChorus.voix, 1);
    EXPECT_EQ(m->paramChorus.profondeur, 0.4f);
    EXPECT_EQ(m->paramChorus.delai, 12.0f);
    EXPECT_EQ(m->paramChorus.vitesse, 0.8f);
    EXPECT_EQ(m->paramChorus.vitesseStereo, 0.2f);
    EXPECT_EQ(m->paramChorus.largeurStereo, 0.6f);
    EXPECT_EQ(m->paramChorus.niveauEffet, -4.0f);
    EXPECT_EQ(m->paramChorus.niveauDirect, -2.0f);

    m->Parametrage(&r, 131);
    EXPECT_EQ(m->paramPhaser.nbrEtages, 1);
    EXPECT_EQ(m->paramPhaser.profondeur, 0.4f);
    EXPECT_EQ(m->paramPhaser.frequence, 12.0f);
    EXPECT_EQ(m->paramPhaser.vitesse, 0.8f);
    EXPECT_EQ(m->paramPhaser.largeurStereo, 0.6f);
    EXPECT_EQ(m->paramPhaser.reinjection, 0.5f);

    m->Parametrage(&r, 73);
    EXPECT_EQ(m->paramDelai.niveauDirect, -2.0f);
    EXPECT_EQ(m->paramDelai.croiseeDroite, -15.0f);
    EXPECT_EQ(m->paramDelai.diviseurDroit, 3);
    EXPECT_EQ(m->delaiBus[0], 1);
    // 10^(-2/20) = 10^(-0.1), from the record's dry level of -2 dB.
    EXPECT_FLOAT_EQ(m->gainDirectDelai, std::pow(10.0f, -0.1f));
    // The second bus's delay keeps the dry level the first one's command left.
    r.niveauDirect = -20.0f;
    r.actif = 0;
    // Code 80 turns bus 2's delay off and computes the dry gain from -20 dB, giving 10^(-1) = 0.1,
    // while paramDelai keeps the -2 dB of code 73.
    m->Parametrage(&r, 80);
    EXPECT_EQ(m->paramDelai.niveauDirect, -2.0f);
    EXPECT_EQ(m->delaiBus[1], 0);
    EXPECT_FLOAT_EQ(m->gainDirectDelai, 0.1f);
    // The record goes back to RecordComplet, so the later codes read undisturbed values.
    r = RecordComplet();

    m->Parametrage(&r, 83);
    EXPECT_EQ(m->paramLfo.rate, 2.5f);
    EXPECT_EQ(m->paramLfo.delai, 100.0f);
    EXPECT_EQ(m->paramLfo.fade, 200.0f);
    EXPECT_EQ(m->paramLfo.amountPWM, 0.2f);
    EXPECT_EQ(m->paramLfo.rapportTempo, 2);

    m->Parametrage(&r, 85);
    // The step from pas (2), the length from optionPas1 (4), the next step from optionPas2 (5).
    EXPECT_EQ(m->paramSequenceur.numPas, 2);
    EXPECT_EQ(m->paramSequenceur.duree, 4);
    EXPECT_EQ(m->paramSequenceur.pasSuivant, 5);
    EXPECT_EQ(m->paramSequenceur.ligne3, 0.3f);
    m->Parametrage(&r, 86);
    EXPECT_EQ(m->paramSequenceur.tempsGlissement[3], 40.0f);
    EXPECT_EQ(m->paramSequenceur.tempsSustain, 50.0f);
    EXPECT_EQ(m->paramSequenceur.modeSortie4, 3);
    EXPECT_EQ(m->paramSequenceur.allerRetour, 1);
    m->Parametrage(&r, 89);
    // Code 89 sends the step and then the row, and numPas ends holding canal's 3.
    EXPECT_EQ(m->paramSequenceur.numPas, 3) << "the row from canal goes last";

    m->Parametrage(&r, 118);
    EXPECT_EQ(m->paramSample.rate, 2.5f);
    EXPECT_EQ(m->paramSample.syncTrigg, 1);
    EXPECT_EQ(m->paramSample.tempsGlissement, 50.0f);
    EXPECT_EQ(m->paramSample.amountFM, 0.1f);

    m->Parametrage(&r, 120);
    EXPECT_EQ(m->paramRingMod.frequence, 2.5f);
    EXPECT_EQ(m->paramRingMod.valeur, 0.2f) << "the depth-modulation amount is sent last";

    m->Parametrage(&r, 129);
    EXPECT_EQ(m->paramFormant.indice, 3);
    EXPECT_EQ(m->paramFormant.frequence, 2000.0f);
    EXPECT_EQ(m->paramFormant.modResonance, 0.3f);
    m->Parametrage(&r, 137);
    EXPECT_EQ(m->paramFormant.modVoyelle, 0.4f);
    EXPECT_EQ(m->paramFormant.voyelle, 0.4f);
    EXPECT_EQ(m->paramFormant.reserve1, 1);

    m->Parametrage(&r, 130);
    EXPECT_EQ(m->paramBodshift.frequence, 2.5f);
    EXPECT_EQ(m->paramBodshift.mixage, -3.0f);
    EXPECT_EQ(m->paramBodshift.gamme, 4);
    EXPECT_EQ(m->paramBodshift.quantiteMod3, 0.3f);

    m->Parametrage(&r, 114);
    EXPECT_EQ(m->paramSuiveur.temps, 10.0f);
    EXPECT_EQ(m->paramSuiveur.seuil, -12.0f);
    EXPECT_EQ(m->paramSuiveur.suiviLente, 1);

    // 60 carries the left gains of both buses, 61 the right ones; the
    // layout is bus 1 left, bus 1 right, bus 2 left, bus 2 right.
    m->Parametrage(&r, 60);
    r.panBus1 = 0.3f;
    r.panBus2 = 0.2f;
    m->Parametrage(&r, 61);
    const float pans[4] = {0.7f, 0.3f, 0.6f, 0.2f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m->gainsPan[i], pans[i]) << i;
    r = RecordComplet();

    m->Parametrage(&r, 136);
    EXPECT_EQ(m->accordGeneral, 1.01f);
    // The level of -3 dB gives 10^(-3/20) = 10^(-0.15).
    EXPECT_FLOAT_EQ(m->volumeCible, std::pow(10.0f, -0.15f));
}

TEST(CModZelkParametrage, OscillatorPitchSettings)
{
    // Each case sends code 16 for oscillator 5 (index 4), on one engine.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float demiTon = static_cast<float>(std::pow(2.0, 1.0 / 12.0));
    const struct
    {
        float largeur;
        long quartes;
        float transposition;
        long gamme;
        float accordOsc;
        float largeurAttendue, rapport;
        long gammeBasse;
    } cas[] = {
        {0.7f, 0, 0.5f, 3, 0.5f, 0.5f, 1.0f, 0},         // width clamped, ratio exactly 1
        {-0.2f, 0, 0.5f, 3, 0.5f, 0.0f, 1.0f, 0},
        {nan, 0, 0.5f, 3, 0.5f, 0.0f, 1.0f, 0},
        {0.3f, 0, 1.0f, 3, 0.5f, 0.3f, 2.0f, 0},         // index 24 of the semitone table
        {0.3f, 1, 1.0f, 3, 0.5f, 0.3f, 64.0f, 0},        // and of the octave-and-fourth table
        {0.3f, 1, 13.0f / 24.0f, 3, 0.5f, 0.3f, 4.0f / 3.0f, 0},
        {0.3f, 0, 0.5f, 0, 0.5f, 0.3f, 1.0f / 1024.0f, 1},  // lowest range
        {0.3f, 0, 0.5f, 5, 13.0f / 24.0f, 0.3f, demiTon * 4.0f, 0},
        {0.3f, 0, 0.5f, 1, 0.0f, 0.3f, 0.5f * 0.25f, 0},
        // Knobs outside 0..1 land on the end of their table.
        {0.3f, 0, 5.0f, 3, 0.5f, 0.3f, 2.0f, 0},
        {0.3f, 1, -1.0f, 3, 0.5f, 0.3f, 1.0f / 64.0f, 0},
        {0.3f, 0, nan, 3, nan, 0.3f, 0.25f, 0},
    };
    auto m = NouveauMoteur();
    for (const auto& c : cas)
    {
        ParamModZelk r = RecordComplet();
        r.index = 4;
        r.largeur = c.largeur;
        r.echelleQuartes = c.quartes;
        r.transposition = c.transposition;
        r.gamme = c.gamme;
        r.accordOsc = c.accordOsc;
        r.accordage = 1.002f;
        r.zoneClavier = 3;
        r.modeSynchro = 2;
        r.suiviClavier = 0;
        m->Parametrage(&r, 16);
        const CModZelk::ReglageOsc& o = m->reglageOsc[4];
        // The clamped width is also written back into the caller's record.
        EXPECT_EQ(r.largeur, c.largeurAttendue) << c.largeur;
        EXPECT_EQ(o.largeur, c.largeurAttendue) << c.largeur;
        EXPECT_FLOAT_EQ(o.rapport, c.rapport) << c.transposition << " " << c.gamme << " " << c.accordOsc;
        EXPECT_EQ(o.gammeBasse, c.gammeBasse) << c.gamme;
        EXPECT_EQ(o.accordage, 1.002f);
        EXPECT_EQ(o.zoneClavier, 3);
        EXPECT_EQ(o.modeSynchro, 2);
        EXPECT_EQ(o.suiviClavier, 0);
        EXPECT_EQ(m->paramOscillateur.sourceCommune, 1) << "a free-running oscillator is one voice for all";
        EXPECT_EQ(m->reglageOsc[3].rapport, 0.4f) << "other oscillators untouched";
    }

    // A range code outside 0..5 keeps the range flag and fine tune, and the
    // ratio is the transposition alone.
    ParamModZelk r = RecordComplet();
    r.index = 40;  // clamps to oscillator 9
    r.gamme = 0;
    r.accordage = 1.5f;
    m->Parametrage(&r, 16);
    // Range 7 is out of bounds, so the range flag and the fine tune keep what the first send gave,
    // 1 and 1.5, and the ratio 2.0 comes from the transposition of 1 alone.
    r.gamme = 7;
    r.accordage = 3.0f;
    r.transposition = 1.0f;
    m->Parametrage(&r, 16);
    EXPECT_EQ(m->reglageOsc[8].gammeBasse, 1);
    EXPECT_EQ(m->reglageOsc[8].accordage, 1.5f);
    EXPECT_EQ(m->reglageOsc[8].rapport, 2.0f);
}

TEST(CModZelkParametrage, ZonesAndPitchBend)
{
    auto m = NouveauMoteur();
    ParamModZelk r = RecordComplet();
    const struct
    {
        long portamento, bend;
        long portamentoOn, quantise, bendOn;
        float signe;
    } cas[] = {
        {0, 0, 0, 0, 0, 1.0f},
        {1, 1, 1, 0, 1, 1.0f},
        {2, 2, 1, 1, 1, -1.0f},
        {-1, 5, 1, 1, 1, -1.0f},
    };
    // Codes 27 to 30 set zones 1 to 4; pivot, slope and trigger bounds come from RecordComplet.
    for (long zone = 1; zone <= 4; ++zone)
    {
        const auto& c = cas[zone - 1];
        r.portamentoZone = c.portamento;
        r.bendZone = c.bend;
        r.seuilZone = 10 * zone;
        m->Parametrage(&r, 26 + zone);
        const ZoneSuivi& z = m->suiviClavier.Zone(zone);
        EXPECT_EQ(z.seuil, 10 * zone);
        EXPECT_EQ(z.pivot, 62);
        EXPECT_EQ(z.pente, 0.5f);
        EXPECT_EQ(z.triggBas, 40);
        EXPECT_EQ(z.triggHaut, 80);
        EXPECT_EQ(z.portamento, c.portamentoOn) << zone;
        EXPECT_EQ(z.quantise, c.quantise) << zone;
        EXPECT_EQ(z.bend, c.bendOn) << zone;
        EXPECT_EQ(z.signeBend, c.signe) << zone;
    }

    // Bend range: knob 0 is one semitone, 1 is 48 semitones; outside 0..1 clamps.
    const struct
    {
        float bouton, base;
    } plages[] = {{0.0f, std::pow(2.0f, 1.0f / 12.0f)}, {1.0f, 16.0f}, {0.5f, std::pow(2.0f, 24.0f / 12.0f)},
                  {2.0f, 16.0f}, {-3.0f, std::pow(2.0f, 1.0f / 12.0f)}, {std::numeric_limits<float>::quiet_NaN(), std::pow(2.0f, 1.0f / 12.0f)}};
    // The knob picks 1 to 48 semitones: 0.5 gives 2^(24/12) = 4; beyond 1 it stays 16, and below 0
    // or NaN it stays one semitone.
    for (const auto& p : plages)
    {
        r.plageBendOsc = p.bouton;
        m->Parametrage(&r, 34);
        EXPECT_FLOAT_EQ(m->baseBendOsc, p.base) << p.bouton;
    }
    // Code 34 also carries the filter's bend base, 3.0 from the record.
    EXPECT_EQ(m->baseBendFiltre, 3.0f);

    // Oscillator 1 on zone 1 (bend off), 2 on zone 2, 3 on zone 3 (inverted),
    // 4 on no zone; filters likewise on zones 3, 2, 0, 4.
    r.plageBendOsc = 1.0f;
    m->Parametrage(&r, 34);
    const long zonesOsc[4] = {1, 2, 3, 0};
    for (long i = 0; i < 4; ++i)
        m->reglageOsc[i].zoneClavier = zonesOsc[i];
    const long zonesFiltre[4] = {3, 2, 0, 4};
    for (long k = 0; k < 4; ++k)
        m->reglageFiltre[k].zoneClavier = zonesFiltre[k];
    // With bend 1 and a 16× range, zone 2 gives 16, inverted zone 3 gives 1/16, and zone 1 (bend
    // off) or no zone gives 1; filters with base 3 give 1/3, 3, 1 and 1/3 for zones 3, 2, 0 and 4.
    r.bend = 1.0f;
    m->Parametrage(&r, 36);
    EXPECT_EQ(m->bendOsc[0], 1.0f);
    EXPECT_FLOAT_EQ(m->bendOsc[1], 16.0f);
    EXPECT_FLOAT_EQ(m->bendOsc[2], 1.0f / 16.0f) << "inverted bend lowers by the full range";
    EXPECT_EQ(m->bendOsc[3], 1.0f);
    EXPECT_FLOAT_EQ(m->bendFiltre[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(m->bendFiltre[1], 3.0f);
    EXPECT_EQ(m->bendFiltre[2], 1.0f);
    EXPECT_FLOAT_EQ(m->bendFiltre[3], 1.0f / 3.0f);
    // Bend -0.5 on zone 2 gives 16^(-0.5) = 0.25.
    r.bend = -0.5f;
    m->Parametrage(&r, 36);
    EXPECT_FLOAT_EQ(m->bendOsc[1], 0.25f);
}

// The bend factors are those of the last settings, whether the bend came
// before them or after: a patch sounds alike whatever order it arrives in.
TEST(CModZelkParametrage, PitchBendFactorsFollowTheSettingsTheyAreMadeOf)
{
    // Zone 2 is inverted here, so bend 0.5 gives 16^(-0.5) = 0.25 for oscillator 2 and 3^(-0.5) =
    // 1/√3 for filter 1.
    auto reglages = [](CModZelk& m) {
        ParamModZelk r = RecordComplet();
        r.bendZone = 2; // inverted
        m.Parametrage(&r, 28);  // zone 2
        r.plageBendOsc = 1.0f;
        r.baseBendFiltre = 3.0f;
        m.Parametrage(&r, 34);
        r.index = 1;
        r.zoneClavier = 2;
        m.Parametrage(&r, 16);  // oscillator 2
        m.Parametrage(&r, 17);  // filter 1
    };
    auto bend = [](CModZelk& m) {
        ParamModZelk r = RecordComplet();
        r.bend = 0.5f;
        m.Parametrage(&r, 36);
    };
    // One engine takes the bend before its settings and the other after; every factor must come
    // out the same.
    auto avant = NouveauMoteur(), apres = NouveauMoteur();
    bend(*avant);
    reglages(*avant);
    reglages(*apres);
    bend(*apres);
    EXPECT_FLOAT_EQ(apres->bendOsc[1], 0.25f);
    EXPECT_FLOAT_EQ(apres->bendFiltre[0], 1.0f / std::sqrt(3.0f));
    for (long i = 0; i < 9; ++i)
        EXPECT_EQ(avant->bendOsc[i], apres->bendOsc[i]) << i;
    for (long k = 0; k < 4; ++k)
        EXPECT_EQ(avant->bendFiltre[k], apres->bendFiltre[k]) << k;
}

TEST(CModZelkParametrage, ScalarCommands)
{
    auto m = NouveauMoteur();
    ParamModZelk r = RecordComplet();

    const struct
    {
        // The limit is clamped to 1..n-1 for n active voices: with 16 voices, 0 or -4 give 1; with
        // 8, 40 or 8 give 7 and 5 stays 5; with one voice the limit is 0.
        long voiesActives, demande, limite;
    } limites[] = {{16, 0, 1}, {16, -4, 1}, {8, 40, 7}, {8, 8, 7}, {8, 5, 5}, {1, 3, 0}};
    for (const auto& c : limites)
    {
        m->nbrVoiesActives = c.voiesActives;
        r.limiteRelease = c.demande;
        m->Parametrage(&r, 39);
        EXPECT_EQ(m->limiteRelease, c.limite) << c.voiesActives << " " << c.demande;
    }
    m->nbrVoiesActives = 16;

    const struct
    {
        float temps, pas;
    } glissandos[] = {{0.0f, 1.0f}, {10.0f, 1.27f}, {127.0f, 0.1f}};
    for (const auto& g : glissandos)
    {
        r.tempsGlissando = g.temps;
        m->Parametrage(&r, 31);
        EXPECT_FLOAT_EQ(m->vitesseGlissando, g.pas) << g.temps;
    }
    EXPECT_EQ(m->glissandoToujours, 1);
    EXPECT_EQ(m->sansRetrigg, 0);
    EXPECT_EQ(m->glissandoActif, 1);

    r.nbrVoies = 40;
    // A request of 40 voices is clamped to 32, while 5 is kept.
    m->Parametrage(&r, 101);
    EXPECT_EQ(m->nbrVoiesPoly, 32);
    r.nbrVoies = 5;
    m->Parametrage(&r, 101);
    EXPECT_EQ(m->nbrVoiesPoly, 5);

    m->Parametrage(&r, 37);
    m->Parametrage(&r, 38);
    EXPECT_EQ(m->molette, 0.3f);
    // Code 38 copies valeur1 to valeur4 into the four pads.
    const float pads[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m->pad[i], pads[i]);

    m->Parametrage(&r, 105);
    m->Parametrage(&r, 133);
    m->Parametrage(&r, 135);
    EXPECT_EQ(m->la440, 1);
    EXPECT_EQ(m->choixChorus, 1);
    EXPECT_EQ(m->effetBus[0], 0);
    EXPECT_EQ(m->effetBus[1], 1);

    r.typeFiltre = 13;
    r.zoneClavier = 4;
    // Code 19 sets filter 3; filter 2 keeps the type 6 it had after Init.
    m->Parametrage(&r, 19);
    EXPECT_EQ(m->reglageFiltre[2].type, 13);
    EXPECT_EQ(m->reglageFiltre[2].frequence, 2000.0f);
    EXPECT_EQ(m->reglageFiltre[2].valeurNormee, 0.4f);
    EXPECT_EQ(m->reglageFiltre[2].zoneClavier, 4);
    EXPECT_EQ(m->reglageFiltre[1].type, 6);
}

TEST(CModZelkParametrage, ChordRowsAskTheSequencerOnceAndReleaseOnce)
{
    auto m = NouveauMoteur();
    ParamModZelk r;
    ASSERT_EQ(m->sequenceur.OnOff(), 0);
    const struct
    {
        long code, rangee, onOff;
    } etapes[] = {
        {96, 2, 1}, {96, 3, 1}, {100, 1, 1},  // a second user: oscillator 1
        {96, 0, 1}, {96, 0, 1}, {100, 0, 0},
    };
    for (const auto& e : etapes)
    {
        r.index = 0;
        r.rangeeAccord = e.rangee;
        m->Parametrage(&r, e.code);
        EXPECT_EQ(m->sequenceur.OnOff(), e.onOff) << e.code << " row " << e.rangee;
    }
    EXPECT_EQ(m->reglageFiltre[0].rangeeAccord, 0);
}

TEST(CModZelkParametrage, VoiceSpreadDrawsFromTheDriftStateAfterInit)
{
    auto m = NouveauMoteur();
    ParamModZelk r;
    r.accordage = 0.5f;
    // The expected values replay the drift generator from the engine's own state, step by step,
    // for each voice.
    double x = m->derive;
    m->Parametrage(&r, 121);
    // For an amount of 0.5, c = 0.06; each voice's pitch also rises by v × 0.03125 × 0.5 × 0.22,
    // 0.0034375 for voice 1.
    const double c = static_cast<double>(0.1f * 0.5f + 0.01f);
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        x = 4.0 * 0.9999999 * x * (1.0 - x);
        EXPECT_FLOAT_EQ(m->detuneVoie[v], static_cast<float>(x * 0.0001) + (v * 0.03125f * 0.5f * 0.22f + 1.0f)) << v;
        EXPECT_FLOAT_EQ(m->gainGaucheVoie[v], static_cast<float>(x * c + 0.5)) << v;
        EXPECT_FLOAT_EQ(m->gainDroitVoie[v], static_cast<float>(0.5 - x * c)) << v;
    }
    // The spread is the amount's alone: the same after other spreads.
    const std::vector<float> premier(std::begin(m->detuneVoie), std::end(m->detuneVoie));
    // Sending 0.9 and then 0.5 again must give the first result back, so the spread is drawn from
    // the same drift state on every call.
    r.accordage = 0.9f;
    m->Parametrage(&r, 121);
    r.accordage = 0.5f;
    m->Parametrage(&r, 121);
    EXPECT_EQ(std::vector<float>(std::begin(m->detuneVoie), std::end(m->detuneVoie)), premier);
}

TEST(CModZelkParametrage, TransportCommandsStrikeAndDropSlotZero)
{
    auto m = NouveauMoteur();
    ParamModZelk r;
    for (long code : {103L, 104L})
    {
        // Code 103 drives transport 1 and 104 transport 2, always at slot 0.
        const long type = code == 103 ? SortiesMoteur::kTypeTransport1 : SortiesMoteur::kTypeTransport2;
        const int64_t* mots = m->SortieTrigger(type)[0].adrFlux;
        r.valeur = 1;
        m->Parametrage(&r, code);
        EXPECT_EQ(mots[kMotGate], 1);
        EXPECT_EQ(mots[kMotRetrigg], 0);
        // Any nonzero value strikes: 7 strikes again and sets the retrigger word.
        r.valeur = 7;
        m->Parametrage(&r, code);
        EXPECT_EQ(mots[kMotRetrigg], 1) << "a second strike marks a retrigger";
        r.valeur = 0;
        m->Parametrage(&r, code);
        EXPECT_EQ(mots[kMotGate], 0);
        EXPECT_EQ(m->SortieTrigger(SortiesMoteur::kTypeGate)[0].adrFlux[kMotGate], 0) << "key gate untouched";
    }
}

TEST(CModZelkParametrage, CommandsAndRoutingAllocateNothing)
{
    auto m = NouveauMoteur();
    ParamModZelk r = RecordComplet();
    // Counts from here on: every code from -3 to 140, each output cabled into inputs 72 and 132
    // and released, and each input fed from output 83 and released.
    dsptest::CompteurAllocations compteur;
    for (long code = -3; code <= 140; ++code)
        m->Parametrage(&r, code);
    for (long o = 0; o < kNbrJacksSortie; ++o)
    {
        m->ValideConnection(o, 72);
        m->ValideConnection(o, 132);
        m->LibereConnectionEntree(72);
        m->LibereConnectionEntree(132);
    }
    for (long i = 0; i < kNbrJacksEntree; ++i)
    {
        m->ValideConnection(83, i);
        m->LibereConnectionEntree(i);
    }
    EXPECT_EQ(compteur.Compte(), 0u);
}

// ---------------------------------------------------------------- Patch bay

namespace
{
// Whether the source of an output jack is switched on by its users.
bool SourceAllumee(CModZelk& m, long output)
{
    // Engine outputs report whether they are taken; other modules report their switch. Amplifier
    // and mixer outputs fall to the default of false.
    const JackSortie j = DecritSortie(output);
    switch (j.module)
    {
    case ModuleJack::Oscillateur: return m.oscillateurs[j.instance].OnOff() != 0;
    case ModuleJack::Filtre: return m.filtres[j.instance].OnOff() != 0;
    case ModuleJack::Adsr: return m.adsr[j.instance].OnOff() != 0;
    case ModuleJack::Moteur: return m.sortiesMoteur.Pris(j.port);
    case ModuleJack::TriggDelai: return m.triggDelai.OnOff() != 0;
    case ModuleJack::Noise: return m.noise.OnOff() != 0;
    case ModuleJack::Lfo: return m.lfo[j.instance].OnOff() != 0;
    case ModuleJack::Sequenceur: return m.sequenceur.OnOff() != 0;
    case ModuleJack::Suiveur: return m.suiveurs[j.instance].OnOff() != 0;
    case ModuleJack::Sample: return m.samples[j.instance].OnOff() != 0;
    case ModuleJack::RingMod: return m.ringMod.OnOff() != 0;
    case ModuleJack::Formant: return m.formant.OnOff() != 0;
    case ModuleJack::Bodshift: return m.bodshift.OnOff() != 0;
    default: return false;
    }
}
}  // namespace

TEST(CModZelkRoutage, SecondCableIntoAPluggedInputIsRefused)
{
    auto m = NouveauMoteur();
    // ValideConnection returns 0 for the refused second cable as well, so the result alone does
    // not show the refusal.
    EXPECT_EQ(m->ValideConnection(0, 0), 0);
    const auto avant = EtatModules(*m);
    EXPECT_EQ(m->ValideConnection(5, 0), 0);
    EXPECT_EQ(m->RetourneConnectionEntree(0), 0);
    EXPECT_EQ(m->RetourneConnectionSortie(5), -1);
    EXPECT_EQ(m->oscillateurs[1].OnOff(), 0) << "the refused source counts no user";
    EXPECT_TRUE(ModulesChanges(avant, EtatModules(*m)).empty());
}

// Every output, cabled twice: it is on while either cable holds it, the
// output table remembers only the last cable, and removing both gives every
// user back.
TEST(CModZelkRoutage, EveryOutputCountsItsUsersAndGivesThemBack)
{
    auto m = NouveauMoteur();
    // The same engine for each output; each pass must end with the output off, or the next
    // ASSERT_FALSE fails.
    for (long o = 0; o < kNbrJacksSortie; ++o)
    {
        // The mixer bank has no module-wide switch to observe.
        if (DecritSortie(o).module == ModuleJack::Mixe)
            continue;
        ASSERT_FALSE(SourceAllumee(*m, o)) << o;
        m->ValideConnection(o, 72);
        m->ValideConnection(o, 146);
        EXPECT_TRUE(SourceAllumee(*m, o)) << o;
        EXPECT_EQ(m->RetourneConnectionSortie(o), 146) << o;
        EXPECT_EQ(m->RetourneConnectionEntree(72), o);
        m->LibereConnectionEntree(146);
        // Releasing input 146 clears the output's entry, since the table holds only the last
        // cable.
        EXPECT_EQ(m->RetourneConnectionSortie(o), -1) << "forgotten although the cable into 72 remains";
        EXPECT_TRUE(SourceAllumee(*m, o)) << o << ": 32 users remain";
        m->LibereConnectionEntree(72);
        EXPECT_FALSE(SourceAllumee(*m, o)) << o;
        EXPECT_EQ(m->RetourneConnectionEntree(72), -1);
    }
}

TEST(CModZelkRoutage, EngineOutputsByType)
{
    auto m = NouveauMoteur();
    const struct
    {
        long type, lente, sourceCommune, typeFlux;
        bool unique;
    } cas[] = {
        {0, 1, 0, kFluxTrigger, false},  {1, 1, 0, kFluxTrigger, false},  {5, 1, 0, kFluxTrigger, false},
        {6, 1, 0, kFluxFlottant, false}, {9, 1, 0, kFluxFlottant, false}, {16, 1, 1, kFluxFlottant, true},
        {17, 1, 0, kFluxFlottant, false}, {18, 1, 0, kFluxFlottant, false}, {19, 1, 1, kFluxFlottant, true},
        {22, 1, 1, kFluxFlottant, true}, {23, 1, 1, kFluxTrigger, false}, {24, 1, 1, kFluxTrigger, false},
        {25, 1, 1, kFluxTrigger, false}, {32, 1, 1, kFluxTrigger, false}, {33, 0, 1, kFluxFlottant, true},
        {36, 0, 1, kFluxFlottant, true},
    };
    for (const auto& c : cas)
    {
        // Slots 0 and 5 come back as one buffer only for types whose source is common to all
        // voices.
        BufferAudio* b0 = m->GetAdrOutput(c.type, 0);
        BufferAudio* b5 = m->GetAdrOutput(c.type, 5);
        ASSERT_NE(b0, nullptr) << c.type;
        EXPECT_EQ(b0->lente, c.lente) << c.type;
        EXPECT_EQ(b0->sourceCommune, c.sourceCommune) << c.type;
        EXPECT_EQ(b0->typeFlux, c.typeFlux) << c.type;
        EXPECT_EQ(b0->nbrEchSynthese, m->nbrEchSynthese);
        EXPECT_EQ(b0->nbrEchGarde, m->nbrEchGarde);
        EXPECT_EQ(b0 == b5, c.unique) << c.type;
        EXPECT_TRUE(m->sortiesMoteur.Pris(c.type));
        m->LibereAdrOutput(c.type, 0);
        m->LibereAdrOutput(c.type, 5);
        EXPECT_FALSE(m->sortiesMoteur.Pris(c.type));
        // A release with the count already at 0 must leave it at 0, so that a later request still
        // finds it taken.
        m->LibereAdrOutput(c.type, 5);
        EXPECT_EQ(m->GetAdrOutput(c.type, 5), b5);
        EXPECT_TRUE(m->sortiesMoteur.Pris(c.type)) << "an extra release leaves the count at zero, not below";
        m->LibereAdrOutput(c.type, 5);
    }
    // Types outside the served ranges return null, and releasing them must do nothing.
    for (long type : {-1L, 10L, 15L, 26L, 31L, 37L, 1000L})
    {
        EXPECT_EQ(m->GetAdrOutput(type, 0), nullptr) << type;
        m->LibereAdrOutput(type, 0);
    }
}

// Each input, plugged and unplugged: exactly its own module (and the
// source's) changes, and unplugging restores the target.
TEST(CModZelkRoutage, EveryInputReachesItsModule)
{
    auto m = NouveauMoteur();
    std::map<ModuleJack, std::string> noms = {
        {ModuleJack::Oscillateur, "osc"}, {ModuleJack::Filtre, "filtre"}, {ModuleJack::Adsr, "adsr"},
        {ModuleJack::Vca, "vca"}, {ModuleJack::Mixe, "mixe"}, {ModuleJack::TriggDelai, "triggDelai"},
        {ModuleJack::Noise, "noise"}, {ModuleJack::Lfo, "lfo"}, {ModuleJack::Sequenceur, "sequenceur"},
        {ModuleJack::Suiveur, "suiveur"}, {ModuleJack::Sample, "sample"}, {ModuleJack::RingMod, "ringMod"},
        {ModuleJack::Formant, "formant"}, {ModuleJack::Bodshift, "bodshift"},
    };
    const std::set<ModuleJack> uniques = {ModuleJack::Mixe, ModuleJack::TriggDelai, ModuleJack::Noise,
                                          ModuleJack::Sequenceur, ModuleJack::RingMod, ModuleJack::Formant,
                                          ModuleJack::Bodshift};
    for (long i = 0; i < kNbrJacksEntree; ++i)
    {
        const JackEntree j = DecritEntree(i);
        std::set<std::string> attendus;
        // Inputs with no module expect no module to change.
        if (j.module != ModuleJack::Aucun)
            attendus.insert(noms[j.module] + (uniques.count(j.module) ? "" : std::to_string(j.instance + 1)));
        // A sync input takes only a sync stream: feed it another oscillator's.
        long source = 83;  // the modulation wheel, an engine output
        if (j.module == ModuleJack::Oscillateur && j.port == 16)
        {
            const long autre = (j.instance + 1) % CModZelk::kNbrOscillateurs;
            // Output 5 × autre + 4 is the one this test feeds to a sync input, taken from the next
            // oscillator, which wraps from 9 back to 1; that oscillator changes as well.
            source = 5 * autre + 4;
            attendus.insert("osc" + std::to_string(autre + 1));
        }
        // Inputs 132 and 133 also switch on ADSR1 and ADSR2 through their normalled links.
        if (i == 132 || i == 133)
            attendus.insert("adsr" + std::to_string(i - 131));  // the normalled envelope

        const auto avant = EtatModules(*m);
        m->ValideConnection(source, i);
        const auto branche = EtatModules(*m);
        EXPECT_EQ(ModulesChanges(avant, branche), attendus) << "input " << i;
        EXPECT_EQ(m->RetourneConnectionEntree(i), source) << i;
        m->LibereConnectionEntree(i);
        // Sources keep their clear-pending flags; the amplifiers and the
        // followers, which switch on with a plugged input, keep theirs too.
        const auto apres = EtatModules(*m);
        for (const std::string& nom : attendus)
        {
            // rfind with position 0 tests for a prefix. Envelopes, amplifiers, followers and any
            // oscillator used as a sync source may keep changed bytes after unplugging, so they
            // are not compared.
            const bool drapeaux = nom.rfind("adsr", 0) == 0 || nom.rfind("vca", 0) == 0 || nom.rfind("suiveur", 0) == 0 ||
                                  (nom.rfind("osc", 0) == 0 && source != 83);
            if (!drapeaux)
            {
                EXPECT_TRUE(apres.at(nom) == avant.at(nom)) << "input " << i << " leaves " << nom << " as it was";
            }
        }
        EXPECT_EQ(m->RetourneConnectionEntree(i), -1);
        // Output 83 must be released by every unplug, or the next input would start with the wheel
        // already taken.
        EXPECT_FALSE(m->sortiesMoteur.Pris(SortiesMoteur::kTypeMolette));
    }
}

TEST(CModZelkRoutage, NormalledEnvelopesOfTheAmplifiers)
{
    auto m = NouveauMoteur();
    for (long n = 0; n < 2; ++n)
    {
        const long entree = 132 + n;
        CAdsr& env = m->adsr[n];
        ASSERT_EQ(env.OnOff(), 0);
        m->ValideConnection(94, entree);
        EXPECT_EQ(env.OnOff(), 1) << "a cable into the audio input feeds the envelope in";
        EXPECT_EQ(m->adsr[1 - n].OnOff(), 0);
        m->LibereConnectionEntree(entree);
        EXPECT_EQ(env.OnOff(), 0) << "its 32 users are given back";

        // Releasing an input without a cable leaves the envelope's other users.
        m->ValideConnection(49 + n, 75);
        m->LibereConnectionEntree(entree);
        EXPECT_EQ(env.OnOff(), 1);
        m->ValideConnection(94, entree);
        m->LibereConnectionEntree(75);
        EXPECT_EQ(env.OnOff(), 1) << "still held by the amplifier";
        m->LibereConnectionEntree(entree);
        EXPECT_EQ(env.OnOff(), 0);
        // The amplifier's AM input is no audio input: no envelope.
        m->ValideConnection(94, 134 + n);
        EXPECT_EQ(env.OnOff(), 0);
        m->LibereConnectionEntree(134 + n);
    }
}

TEST(CModZelkRoutage, JacksNoParameterReaches)
{
    auto m = NouveauMoteur();
    // Filter 4 can still be patched.
    m->ValideConnection(48, 95);
    EXPECT_EQ(m->RetourneConnectionEntree(95), 48);
    EXPECT_EQ(m->filtres[3].OnOff(), 1);
    // A cable into input 75 is recorded and counts its source, reaching no module.
    const auto avant = EtatModules(*m);
    m->ValideConnection(84, 75);
    EXPECT_EQ(m->RetourneConnectionEntree(75), 84);
    // The source is counted as taken, yet no module snapshot changes.
    EXPECT_TRUE(m->sortiesMoteur.Pris(SortiesMoteur::kTypeVelocite));
    EXPECT_TRUE(ModulesChanges(avant, EtatModules(*m)).empty());
}

TEST(CModZelkRoutage, OutOfRangeJacksAreRefused)
{
    auto m = NouveauMoteur();
    m->ValideConnection(94, 10);
    // One valid cable is made first, so the check also shows that the refused calls leave it in
    // place.
    const auto avant = EtatMoteur(*m);
    const auto modules = EtatModules(*m);
    // -1 and large values are refused, together with 159 for outputs and 205 for inputs; each
    // refusal must return 0 and record nothing.
    for (long sortie : {159L, -1L, 1000L})
    {
        EXPECT_EQ(m->ValideConnection(sortie, 0), 0);
        EXPECT_EQ(m->RetourneConnectionSortie(sortie), -1);
        for (long v : {0L, 3L, 31L})
        {
            EXPECT_EQ(m->RechercheAdresseSortie(sortie, v), nullptr) << sortie;
            m->LibereAdresseSortie(sortie, v);
        }
    }
    for (long entree : {205L, -1L, 300L})
    {
        EXPECT_EQ(m->ValideConnection(94, entree), 0);
        m->LibereConnectionEntree(entree);
        EXPECT_EQ(m->RetourneConnectionEntree(entree), -1);
        for (long v : {0L, 31L})
        {
            // Giving an input a null address, then releasing it, must also do nothing for an
            // out-of-range input.
            m->InitAdresseEntree(entree, nullptr, v);
            m->LibereAdresseEntree(entree, v);
        }
    }
    // The whole engine, the transport records and every module must be byte for byte as they were.
    EXPECT_TRUE(EtatMoteur(*m) == avant);
    EXPECT_TRUE(ModulesChanges(modules, EtatModules(*m)).empty());
    EXPECT_EQ(m->RetourneConnectionEntree(10), 94);
}
