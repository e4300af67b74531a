// Construction of the voice engine: shared tables, the module rack at
// 44100 Hz, the engine's own outputs and defaults, and the sample-rate change.
#include "CModZelk.h"

#include <cmath>

namespace
{
constexpr long kFrequenceInit = 44100;  // every module is initialised at this rate
constexpr long kNbrVoiesInit = 3;       // modules run 3 voices until kModeJeu and kNbrVoies arrive
constexpr long kNbrVoiesSequenceur = 16;
constexpr long kNbrVoiesActivesInit = 16;
constexpr float kFrequenceBase = 261.62f;  // key-follow centre: the pitch of key 60
constexpr float kCoupureFiltre1 = 10000.0f;
constexpr float kCoupureFiltres = 1000.0f;
constexpr float kNoteGlisseeInit = 64.0f;
// Address space for the modules' reserves, all sized for the highest rate
// and 32 voices: they take about 24 MB, three quarters of it the delay
// lines. The rest is margin, which costs nothing until written; past it a
// reserve maps its own.
constexpr std::size_t kOctetsEspace = std::size_t{32} << 20;

// Drift generator of the voice spread: the logistic map x <- 4 r x (1 - x)
// with r just below 1, so that it never settles on a fixed point.
constexpr double kDeriveInit = 0.1;
constexpr double kFacteurDerive = 0.9999999;
constexpr double kQuatreFacteurDerive = 3.9999996;  // 4 r, as the first sequence was computed


// A voice slot's state, and whether every module hears it or only those
// running this block.
struct EtatPourVoie
{
    long voie;
    long etat;
    bool tous;
};

// Tells the n modules of one family the state of a voice slot through the
// family's record; a module whose flag in `on` is down hears it only when
// every module does (no flags: always).
template <typename Module, typename Param>
void EnvoieEtat(const EtatPourVoie& e, Module* modules, const bool* on, long n, Param& param, long Param::*champVoie,
                long Param::*champEtat, long code)
{
    for (long i = 0; i < n; ++i)
    {
        if (!e.tous && on != nullptr && !on[i])
            continue;
        param.*champVoie = e.voie;
        param.*champEtat = e.etat;
        modules[i].Parametrage(&param, code);
    }
}

float CoefficientLissage(double tempsMs, double echParMs)
{
    return static_cast<float>(1.0 - std::exp(-1.0 / (tempsMs * echParMs)));
}
}  // namespace

CModZelk::CModZelk() : espace_(kOctetsEspace) {}

// The space's one unmapping takes every range at once: the modules'
// reserves, freed after this, need not give theirs back one by one.
CModZelk::~CModZelk()
{
    espace_.Abandonne();
}

void CModZelk::IdleFonction() {}

void CModZelk::CalculeCoefficientsLissage()
{
    coef01ms = CoefficientLissage(0.1, echParMs);
    coef3ms = CoefficientLissage(3.0, echParMs);
    coef10ms = CoefficientLissage(10.0, echParMs);
    coef100ms = CoefficientLissage(100.0, echParMs);
}

long CModZelk::Init(ParamModZelk* record)
{
    const EspaceAdresses::Courant espace(espace_);
    FixeCadenceInit(record->nbrSorties);

    // The first oscillator gives the geometry of every other module, so a
    // failure here stops before anything else is built.
    if (InitOscillateurs() != 0)
    {
        Fin();
        return 1;
    }
    PrendGeometrie();

    // Every module is built even after a failure; the count decides below.
    long echecs = InitFiltres();
    echecs += InitEnveloppesVca();
    AlloueSommesBus();
    echecs += InitVca();
    echecs += InitEnveloppesLibres();
    files.Init(nbrEchSynthese, nbrSorties);
    echecs += InitEffetsBus();
    echecs += InitModulesVoix();
    if (echecs != 0)
    {
        Fin();
        return 1;
    }

    ReinitTableVoix();
    InitSortiesMoteur();
    InscritVoies();
    engagement.Engage(std::max(record->voiesEngagees, kNbrVoiesInit));
    EngageLignes(record->lignesEngagees);
    ReglagesParDefaut();
    VideBaieEtRendu();
    InitEtalementVoix();
    return 0;
}

template <typename Param>
void CModZelk::DonneGeometrie(Param& param, long nbrVoies) const
{
    param.nbrVoies = nbrVoies;
    param.nbrEchSynthese = nbrEchSynthese;
    param.nbrEchGarde = nbrEchGarde;
}

void CModZelk::FixeCadenceInit(long sorties)
{
    echParMs = kFrequenceInit / 1000.0f;
    nbrSorties = sorties;
    frequenceEch = static_cast<float>(kFrequenceInit);
    periodeEch = 1.0f / frequenceEch;
    accordGeneral = volumeCible = volumeLisse = 1.0f;
    nbrVoiesActives = kNbrVoiesInit;
    nbrVoiesPoly = kNbrVoiesInit;
    nbrOscillateurs = kNbrOscillateurs;
    limiteRelease = 1;
    rapportDemiTon = std::pow(2.0, 1.0 / 12.0);
}

long CModZelk::InitOscillateurs()
{
    const DescripteurTable sinus = tables.Sinus();
    const DescripteurTable p10 = tables.Puissance10();
    const DescripteurTable p16 = tables.Puissance16();
    paramOscillateur.nbrVoies = kNbrVoiesInit;
    paramOscillateur.tailleSinus = sinus.nbrPoints;
    paramOscillateur.tableSinus = sinus.adr;
    paramOscillateur.tablePuissance10 = p10.adr;
    paramOscillateur.taillePuissance10 = p10.nbrPoints;
    paramOscillateur.minPuissance10 = p10.borneInf;
    paramOscillateur.maxPuissance10 = p10.borneSup;
    paramOscillateur.tablePuissance16 = p16.adr;
    paramOscillateur.taillePuissance16 = p16.nbrPoints;
    paramOscillateur.minPuissance16 = p16.borneInf;
    paramOscillateur.maxPuissance16 = p16.borneSup;
    long echecs = 0;
    for (long n = 0; n < kNbrOscillateurs; ++n)
        echecs += oscillateurs[n].Init(&paramOscillateur, 2, kFrequenceInit, n + 1) != 0 ? 1 : 0;
    return echecs;
}

void CModZelk::PrendGeometrie()
{
    nbrEchSynthese = oscillateurs[0].GetNbrEchSynthese();
    nbrEchDouble = 2 * nbrEchSynthese;
    nbrEchGarde = oscillateurs[0].GetNbrEchGarde();
}

long CModZelk::InitFiltres()
{
    DonneGeometrie(paramFiltrage, kNbrVoiesInit);
    paramFiltrage.tablePuissance512 = tables.Puissance512();
    paramFiltrage.tablePuissance8 = tables.Puissance8();
    paramFiltrage.tablePuissance10 = tables.Puissance10();
    paramFiltrage.tableTangente = tables.Tangente();
    paramFiltrage.tableSinus = tables.Sinus();
    long echecs = 0;
    for (CFiltrage& f : filtres)
        echecs += f.Init(&paramFiltrage, 2, kFrequenceInit) != 0 ? 1 : 0;
    return echecs;
}

long CModZelk::InitEnveloppesVca()
{
    // The amplifiers' envelopes read their own trigger per voice.
    DonneGeometrie(paramAdsr, kNbrVoiesInit);
    paramAdsr.modeTrigg = 2;
    long echecs = 0;
    for (long n = 0; n < 2; ++n)
        echecs += adsr[n].Init(&paramAdsr, kCodeAdsrNbrVoies, kFrequenceInit) != 0 ? 1 : 0;
    return echecs;
}

void CModZelk::AlloueSommesBus()
{
    sommeBus1.assign(nbrEchSynthese, 0.0f);
    sommeBus2.assign(nbrEchSynthese, 0.0f);
    bus2Gauche.assign(nbrEchSynthese, 0.0f);
    bus2Droite.assign(nbrEchSynthese, 0.0f);
}

long CModZelk::InitVca()
{
    // The amplifiers' outputs are the buses' per-voice inputs; taking them
    // here keeps both amplifiers' outputs counted for the whole life.
    DonneGeometrie(paramVca, kNbrVoiesInit);
    long echecs = 0;
    for (CVca& a : vca)
        echecs += a.Init(&paramVca, kCodeVcaNbrVoies, kFrequenceInit) != 0 ? 1 : 0;
    for (long voie = 0; voie < kNbrVoiesMax; ++voie)
        for (long b = 0; b < kNbrVca; ++b)
            echVca[b][voie] = vca[b].GetAdrOutput(kPortVcaSortie, voie)->adrEch;
    return echecs;
}

long CModZelk::InitEnveloppesLibres()
{
    // A shared trigger source is read through voice 0. The geometry is the
    // one InitEnveloppesVca left in the record.
    paramAdsr.modeTrigg = 1;
    long echecs = 0;
    for (long n = 2; n < kNbrAdsr; ++n)
        echecs += adsr[n].Init(&paramAdsr, kCodeAdsrNbrVoies, kFrequenceInit) != 0 ? 1 : 0;
    return echecs;
}

long CModZelk::InitEffetsBus()
{
    paramChorus.nbrEchSynthese = nbrEchSynthese;
    paramChorus.frequenceEch = static_cast<float>(kFrequenceInit);
    paramPhaser.nbrEchSynthese = nbrEchSynthese;
    paramPhaser.frequenceEch = static_cast<float>(kFrequenceInit);
    long echecs = 0;
    for (long b = 0; b < kNbrBus; ++b)
    {
        echecs += resonnateurs[b].Init(kFrequenceInit) != 0 ? 1 : 0;
        echecs += delais[b].Init(kFrequenceInit) != 0 ? 1 : 0;
        echecs += chorus[b].Init(&paramChorus) != 0 ? 1 : 0;
        echecs += phasers[b].Init(&paramPhaser) != 0 ? 1 : 0;
    }
    return echecs;
}

long CModZelk::InitModulesVoix()
{
    // The other per-voice modules, 3 voices each; the sequencer 16.
    const DescripteurTable sinus = tables.Sinus();
    long echecs = 0;

    DonneGeometrie(paramMixe, kNbrVoiesInit);
    echecs += mixe.Init(&paramMixe, CSuperMixe::kCodeNbrVoies, kFrequenceInit) != 0 ? 1 : 0;

    DonneGeometrie(paramTriggDelai, kNbrVoiesInit);
    echecs += triggDelai.Init(&paramTriggDelai, CDualTriggDelai::kCodeNbrVoies, kFrequenceInit) != 0 ? 1 : 0;

    DonneGeometrie(paramNoise, kNbrVoiesInit);
    echecs += noise.Init(&paramNoise, CNoise::kCodeNbrVoies, kFrequenceInit) != 0 ? 1 : 0;

    DonneGeometrie(paramRingMod, kNbrVoiesInit);
    paramRingMod.tableSinus = sinus.adr;
    paramRingMod.nbrPointsSinus = sinus.nbrPoints;
    echecs += ringMod.Init(&paramRingMod, CRingMod::kCodeNbrVoies, static_cast<float>(kFrequenceInit)) != 0 ? 1 : 0;

    DonneGeometrie(paramBodshift, kNbrVoiesInit);
    paramBodshift.sinus = sinus;
    echecs += bodshift.Init(&paramBodshift, CBodshift::kCodeNbrVoies, static_cast<float>(kFrequenceInit)) != 0 ? 1 : 0;

    DonneGeometrie(paramFormant, kNbrVoiesInit);
    paramFormant.puissance512 = tables.Puissance512();
    paramFormant.puissance10 = tables.Puissance10();
    paramFormant.tangente = tables.Tangente();
    echecs += formant.Init(&paramFormant, CFormant::kCodeNbrVoies, kFrequenceInit) != 0 ? 1 : 0;

    const DescripteurTable p64 = tables.Puissance64();
    DonneGeometrie(paramSample, kNbrVoiesInit);
    paramSample.tablePuissance64 = p64.adr;
    paramSample.nbrPointsPuissance64 = p64.nbrPoints;
    paramSample.minPuissance64 = p64.borneInf;
    paramSample.maxPuissance64 = p64.borneSup;
    for (CSample& s : samples)
        echecs += s.Init(&paramSample, CSample::kCodeNbrVoies, kFrequenceInit) != 0 ? 1 : 0;

    DonneGeometrie(paramSuiveur, kNbrVoiesInit);
    for (CSuiveur& s : suiveurs)
        echecs += s.Init(&paramSuiveur, CSuiveur::kCodeNbrVoies, kFrequenceInit) != 0 ? 1 : 0;

    DonneGeometrie(paramLfo, kNbrVoiesInit);
    paramLfo.tableSinus = sinus.adr;
    paramLfo.tailleSinus = sinus.nbrPoints;
    for (CLfo& l : lfo)
        echecs += l.Init(&paramLfo, CLfo::kCodeNbrVoies, kFrequenceInit) != 0 ? 1 : 0;

    DonneGeometrie(paramSequenceur, kNbrVoiesSequenceur);
    echecs += sequenceur.Init(&paramSequenceur, CSequenceur::kCodeNbrVoies, kFrequenceInit) != 0 ? 1 : 0;
    return echecs;
}

void CModZelk::ReinitTableVoix()
{
    for (long voie = 0; voie < kNbrVoiesMax; ++voie)
    {
        etatVoie[voie] = kEtatVoieRepos;
        noteVoie[voie] = -1;
        toucheTenue[voie] = 0;
        noteGlissee[voie] = kNoteGlisseeInit;
        sautGlissando[voie] = 1;
    }
    for (long i = 0; i < kProfondeurPile; ++i)
    {
        pileNotes[i] = -1;
        pileVelocites[i] = 0.0f;
    }
    profondeurPile = 0;
    for (ReglageOsc& r : reglageOsc)
        r = ReglageOsc{};
    for (long k = 0; k < kNbrFiltres; ++k)
    {
        reglageFiltre[k] = ReglageFiltre{};
        reglageFiltre[k].frequence = k == 0 ? kCoupureFiltre1 : kCoupureFiltres;
    }
    nbrEchBuffer = nbrEchSynthese + nbrEchGarde;
}

void CModZelk::InitSortiesMoteur()
{
    // All 32 slots, no user yet.
    sortiesMoteur.Init(nbrEchGarde, nbrEchSynthese);
    for (long voie = 0; voie < kNbrVoiesMax; ++voie)
    {
        pressionCible[voie] = 0.0f;
        pressionLissee[voie] = 0.0f;
    }
}

void CModZelk::ReglagesParDefaut()
{
    // Keyboard, pitch and bus defaults.
    frequenceBase = kFrequenceBase;
    // Zone settings at their defaults, every position 508 (factor 1), values 0.
    suiviClavier.Init(tables.DemiTons().data(), TablesPartagees::kTailleDemiTons);
    // Only allocation: the modules keep their 3 voices until a count arrives.
    nbrVoiesActives = std::min(kNbrVoiesActivesInit, engagement.Engagees());
    modePoly = 1;
    glissandoToujours = 0;
    modeUnisson = 0;
    sansRetrigg = 1;
    glissandoActif = 0;
    vitesseGlissando = 1.0f;
    baseBendOsc = static_cast<float>(rapportDemiTon);
    baseBendFiltre = 2.0f;
    CalculeCoefficientsLissage();
    molette = 0.0f;
    moletteLissee = 0.0f;
    for (long p = 0; p < kNbrPads; ++p)
        pad[p] = padLisse[p] = 0.0f;
    for (float& b : bendOsc)
        b = 1.0f;
    for (long k = 0; k < kNbrFiltres; ++k)
        bendFiltre[k] = k < 3 ? 1.0f : 0.0f;  // filter 4 starts at 0; the first kBend sets it to 1
    voieMono = 0;
    choixChorus = 0;
    for (long b = 0; b < kNbrBus; ++b)
        bancBus[b] = delaiBus[b] = effetBus[b] = 0;
    gainDirectDelai = 0.0f;
    gainsPan[0] = gainsPan[1] = 1.0f;
    gainsPan[2] = gainsPan[3] = 0.0f;
    for (long voie = 0; voie < kNbrVoiesMax; ++voie)
        veloVoie[voie] = 0.0f;
}

void CModZelk::VideBaieEtRendu()
{
    // Patch bay empty, renderer state reset, the engine ready.
    for (long& c : connectionOfInput)
        c = -1;
    for (long& c : connectionOfOutput)
        c = -1;
    phaseLa440 = 0.0f;
    for (DetecteurFin& d : detecteurFin)
        d = DetecteurFin{};
    etatExterneGauche = etatExterneDroite = 0;
    sustain = 0;
    evenementNote = 0;
    la440 = 0;
    initialise = 1;
    modeMono = 0;
}

void CModZelk::InitEtalementVoix()
{
    // Voice spread from the drift generator.
    double x = kDeriveInit;
    for (long voie = 0; voie < kNbrVoiesMax; ++voie)
    {
        x = kQuatreFacteurDerive * x * (1.0 - x);
        detuneVoie[voie] = static_cast<float>(x * kProfondeurDetune) + 1.0f;
        const double c = 0.1 * x + 0.01;
        gainGaucheVoie[voie] = static_cast<float>(0.5 + x * c);
        gainDroitVoie[voie] = static_cast<float>(0.5 - x * c);
    }
    facteurDerive = kFacteurDerive;
    derive = x;
}

void CModZelk::Fin()
{
    // Lowered first: a block rendered after this (an owner's mistake) finds
    // the engine uninitialised and touches none of the freed buffers.
    initialise = 0;
    // Every reserve freed below goes back to the system in one request.
    const EspaceAdresses::Courant espace(espace_);
    engagement.Vide();
    for (CFiltrage& f : filtres)
        f.Fin();
    for (COscillateur& o : oscillateurs)
        o.Fin();
    for (CAdsr& a : adsr)
        a.Fin();
    for (CVca& a : vca)
        a.Fin();
    mixe.Fin();
    triggDelai.Fin();
    ringMod.Fin();
    bodshift.Fin();
    formant.Fin();
    for (CSample& s : samples)
        s.Fin();
    for (CSuiveur& s : suiveurs)
        s.Fin();
    noise.Fin();
    for (CLfo& l : lfo)
        l.Fin();
    for (long b = 0; b < kNbrBus; ++b)
    {
        resonnateurs[b].Fin();
        delais[b].Fin();
        chorus[b].Fin();
        phasers[b].Fin();
    }
    sequenceur.Fin();

    std::vector<float>().swap(sommeBus1);
    std::vector<float>().swap(sommeBus2);
    std::vector<float>().swap(bus2Gauche);
    std::vector<float>().swap(bus2Droite);
    for (auto& bus : echVca)
        for (float*& p : bus)
            p = nullptr;
    files.Fin();
    sortiesMoteur.Fin();
}

void CModZelk::EtatVoieModules(long voie, long etat, PorteeEtat portee)
{
    // The voice pass tells only the modules running this block, and leaves
    // the filters and oscillators to its own steps, which hand them the
    // state together with the voice's cutoff and pitch.
    const EtatPourVoie e{voie, etat, portee == PorteeEtat::kTousModules};
    EnvoieEtat(e, vca, onVca, kNbrVca, paramVca, &ParamVca::voie, &ParamVca::etat, kCodeVcaEtatVoie);
    EnvoieEtat(e, &mixe, nullptr, 1, paramMixe, &ParamSuperMixe::voie, &ParamSuperMixe::etat,
               CSuperMixe::kCodeEtatVoie);
    EnvoieEtat(e, &noise, &onNoise, 1, paramNoise, &ParamNoise::voie, &ParamNoise::etat, CNoise::kCodeEtatVoie);
    EnvoieEtat(e, &ringMod, &onRingMod, 1, paramRingMod, &ParamRingMod::voie, &ParamRingMod::mode,
               CRingMod::kCodeEtatVoie);
    EnvoieEtat(e, &bodshift, &onBodshift, 1, paramBodshift, &ParamBodshift::voie, &ParamBodshift::etatVoie,
               CBodshift::kCodeEtatVoie);
    EnvoieEtat(e, &formant, &onFormant, 1, paramFormant, &ParamFormant::indice, &ParamFormant::etatVoie,
               CFormant::kCodeEtatVoie);
    EnvoieEtat(e, samples, onSample, kNbrSamples, paramSample, &ParamSample::voie, &ParamSample::etat,
               CSample::kCodeEtatVoie);
    EnvoieEtat(e, suiveurs, onSuiveur, kNbrSuiveurs, paramSuiveur, &ParamSuiveur::voie, &ParamSuiveur::etat,
               CSuiveur::kCodeEtatVoie);
    EnvoieEtat(e, lfo, onLfo, kNbrLfo, paramLfo, &ParamLfo::voie, &ParamLfo::etat, CLfo::kCodeEtatVoie);
    if (!e.tous)
        return;
    EnvoieEtat(e, filtres, nullptr, kNbrFiltres, paramFiltrage, &ParamFiltrage::voie, &ParamFiltrage::etat,
               CFiltrage::kCmdEtatVoie);
    EnvoieEtat(e, oscillateurs, nullptr, kNbrOscillateurs, paramOscillateur, &ParamOscillateur::voie,
               &ParamOscillateur::etat, COscillateur::kCmdVoie);
}

void CModZelk::ChgtFreqEch(float rate)
{
    echParMs = rate / 1000.0f;
    frequenceEch = rate;
    periodeEch = 1.0f / rate;

    // Every sounding voice is cut: envelopes off, voices idle everywhere.
    for (long voie = 0; voie < kNbrVoiesMax; ++voie)
    {
        paramAdsr.voie = voie;
        for (CAdsr& a : adsr)
            a.Parametrage(&paramAdsr, kCodeAdsrResetVoie);
        etatVoie[voie] = kEtatVoieRepos;
        EtatVoieModules(voie, kEtatVoieRepos, PorteeEtat::kTousModules);
    }

    // One block of every module so that their buffers settle idle. A key
    // still held shows its gate to the reset envelopes here and restarts.
    sequenceur.GestionSequenceur();
    triggDelai.GestionDualTriggDelai();
    for (CAdsr& a : adsr)
        a.GestionAdsr();
    for (COscillateur& o : oscillateurs)
        o.Synthese();
    for (CFiltrage& f : filtres)
        f.Filtrage();
    mixe.GestionSuperMixe();
    noise.GestionNoise();
    for (CSuiveur& s : suiveurs)
        s.GestionSuiveur();
    ringMod.GestionRingMod();
    bodshift.GestionBodshift();
    formant.GestionFormant();
    for (CSample& s : samples)
        s.GestionSample();
    for (CLfo& l : lfo)
        l.GestionLfo();
    for (CVca& a : vca)
        a.GestionVca();

    for (CFiltrage& f : filtres)
        f.ChgtFreq(rate);
    for (COscillateur& o : oscillateurs)
        o.ChgtFreq(rate);
    for (CAdsr& a : adsr)
        a.ChgtFreq(rate);
    for (CVca& a : vca)
        a.ChgtFreq(rate);
    mixe.ChgtFreq(rate);
    triggDelai.ChgtFreq(rate);
    noise.ChgtFreq(rate);
    for (CSuiveur& s : suiveurs)
        s.ChgtFreq(rate);
    ringMod.ChgtFreq(rate);
    bodshift.ChgtFreq(rate);
    formant.ChgtFreq(rate);
    for (CSample& s : samples)
        s.ChgtFreq(rate);
    for (CLfo& l : lfo)
        l.ChgtFreq(rate);
    for (long b = 0; b < kNbrBus; ++b)
    {
        resonnateurs[b].ChgtFreq(rate);
        delais[b].ChgtFreq(rate);
        chorus[b].ChgtFreq(rate);
        phasers[b].ChgtFreq(rate);
    }
    sequenceur.ChgtFreq(rate);

    CalculeCoefficientsLissage();
}
