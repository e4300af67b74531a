#include "CSequenceur.h"

#include <algorithm>
#include <cmath>

#include "TablesPartagees.h"

namespace
{
// Internal port indices of SortiesModule: four values, the trigger, eight gates.
constexpr long kSortieTrigg = 4;
constexpr long kSortieGatePas1 = 5;
constexpr long kNbrSorties = kSortieGatePas1 + CSequenceur::kNbrPas;

constexpr long kNbrVoiesDefaut = 1;
constexpr double kFrequenceMinTempo = 1e-5;  // Hz
constexpr double kFrequenceMin = 1e-6;       // Hz
constexpr double kFrequenceInit = 1.0;       // Hz, until the first settings arrive
constexpr double kBaseModulationFm = 64.0;   // +1 of rate modulation = six octaves
constexpr long kDureeTriggInit = 10;         // blocks
constexpr long kDureeTriggMin = 3;           // blocks
constexpr double kAleatoireInit = 0.0001;
constexpr double kFacteurAleatoireInit = 1.0;
constexpr long kNbrDemiTons = 25;            // -12..+12 semitones
// A glide toward its target shrinks the gap geometrically; below this it is
// closed, so that a value settling on 0 never lingers in subnormal floats.
constexpr float kEcartMin = 1e-20f;

// Row taken by output 4 at a start, by mode 0..9 (10 and 11 keep theirs).
constexpr long kLigneDepart[10] = {2, 0, 1, 2, 2, 0, 2, 0, 0, 1};

double BorneFrequence(double f, double minimum)
{
    return f >= minimum ? f : minimum;  // NaN too
}

long RegleSortie4(long regle, long ligne)
{
    switch (regle)
    {
    case 0: return (ligne + 1) % 3;     // 0 -> 1 -> 2 -> 0
    case 1: return (ligne + 2) % 3;     // 2 -> 1 -> 0 -> 2
    case 2: return ligne == 0 ? 1 : 0;  // 0 <-> 1
    case 3: return ligne == 0 ? 2 : 0;  // 0 <-> 2
    case 4: return ligne == 1 ? 2 : 1;  // 1 <-> 2
    default: return ligne;
    }
}

// A target of -1..1 selects -12..+12 semitones; anything outside clamps,
// NaN reads the lowest entry.
long IndiceDemiTon(float cible)
{
    const float i = (cible * 0.5f + 0.5f) * 24.0f + 0.5f;
    if (!(i > 0.0f))
        return 0;
    return std::min(static_cast<long>(i), kNbrDemiTons - 1);
}
}  // namespace

long CSequenceur::Init(ParamSequenceur* param, long code, long sampleRate)
{
    long garde = kNbrEchGardeDefaut;
    nbrVoies_ = kNbrVoiesDefaut;
    nbrEchSynthese_ = kNbrEchSynthese;
    if (code == kCodeNbrVoies)
    {
        nbrVoies_ = std::clamp(param->nbrVoies, 0L, kNbrVoiesMax);
        nbrEchSynthese_ = param->nbrEchSynthese;
        garde = param->nbrEchGarde;
    }
    ChgtFreq(static_cast<float>(sampleRate));

    enMarche_ = 0;
    demandeDepart_ = demandeArret_ = tickDeDepart_ = false;
    accumulateur_ = 0.0;
    f_ = kFrequenceInit;
    periode_ = 1000.0 / f_;
    amountFM_ = 0.0f;
    for (long k = 0; k < kNbrPas; ++k)
    {
        compteur_[k] = 0;
        liaison_[k] = 0;
        repetition_[k] = 0;
        suivant_[k] = (k + 1) % kNbrPas;
        precedent_[k] = (k + kNbrPas - 1) % kNbrPas;
        duree_[k] = 1;
        std::fill(lignes_[k], lignes_[k] + kNbrLignes, 0.0f);
    }
    pas_ = kNbrPas - 1;
    finAtteinte_ = false;
    avant_ = false;
    allerRetour_ = 0;
    for (long i = 0; i < kNbrSortiesValeur; ++i)
    {
        cibles_[i] = 0.0f;
        valeurs_[i] = 0.0f;
        accords_[i] = 1.0f;
        coefs_[i] = 1.0f;
    }
    dureeTrigg_ = kDureeTriggInit;
    reglagesRecus_ = false;
    compteurTrigg_ = 0;
    triggHaut_ = false;
    aleatoire_ = kAleatoireInit;
    facteurAleatoire_ = kFacteurAleatoireInit;
    modeSortie4_ = 0;
    ligne4_ = 0;
    const std::vector<float> demiTons = TablesPartagees::ConstruitDemiTons25();
    std::copy(demiTons.begin(), demiTons.end(), demiTons_);
    noteZero_ = 0;
    unisson_ = 0;
    reserve_ = 0;
    utilisateurs_ = 0;
    effacementEnAttente_ = false;
    nbrEntreesPas_ = 0;

    std::vector<SortiesModule::Port> ports(kNbrSorties, {kFluxTrigger, 1, 1});
    for (long i = 0; i < kNbrSortiesValeur; ++i)
        ports[i] = {kFluxFlottant, 1, 1};
    sorties_.Init(ports, garde, nbrEchSynthese_);
    for (long i = 0; i < kNbrEntreesTrigg; ++i)
    {
        entreesTrigg_[i].DebrancheTout();
        motPrecedent_[i] = 0;
    }
    entreeModulation_.DebrancheTout();
    return 0;
}

void CSequenceur::Fin()
{
    sorties_.Fin();
}

void CSequenceur::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate;
    periodeEch_ = 1.0 / frequenceEch_;
    echParMs_ = frequenceEch_ / 1000.0;
    const double bloc = static_cast<double>(nbrEchSynthese_);
    inverseBloc_ = 1.0 / bloc;
    blocsParSeconde_ = frequenceEch_ / bloc;
    blocsParMs_ = blocsParSeconde_ / 1000.0;
    msParBloc_ = bloc * 1000.0 / frequenceEch_;
    // Slews and trigger length follow the rate from the times of the last
    // command 20.
    if (reglagesRecus_)
        CalculeGlissementsEtTrigg();
}

void CSequenceur::CalculeGlissementsEtTrigg()
{
    const double triggBlocs = std::trunc(tempsSustainMs_ * blocsParMs_ + 0.5);
    dureeTrigg_ = triggBlocs > kDureeTriggMin ? static_cast<long>(std::min(triggBlocs, 1e15)) : kDureeTriggMin;
    for (long i = 0; i < kNbrSortiesValeur; ++i)
    {
        const double temps = tempsGlissementMs_[i];
        // A negative time would give a coefficient below zero: the value
        // would run away from its target.
        coefs_[i] = temps > 0.0 ? static_cast<float>(1.0 - std::exp(-1.0 / (temps * echParMs_ * inverseBloc_))) : 1.0f;
    }
}

long CSequenceur::Parametrage(ParamSequenceur* param, long code)
{
    switch (code)
    {
    case kCodeDepart:
        demandeDepart_ = true;
        break;
    case kCodeArret:
        demandeArret_ = true;
        break;
    case kCodeNbrVoies:
        nbrVoies_ = std::clamp(param->nbrVoies, 0L, kNbrVoiesMax);
        break;
    case kCodeReserve:
        reserve_ = param->reserve;
        break;
    case kCodeReglages:
    {
        if (param->syncTempo != 0)
        {
            const double n = static_cast<double>(param->rapportTempo);
            const double f = param->rapportTempo >= 0 ? param->tempo / 60.0 * n : param->tempo / 60.0 / -n;
            f_ = BorneFrequence(f, kFrequenceMinTempo);
        }
        else
        {
            f_ = BorneFrequence(param->rate, kFrequenceMin);
        }
        periode_ = 1000.0 / f_;
        tempsSustainMs_ = param->tempsSustain;
        for (long i = 0; i < kNbrSortiesValeur; ++i)
            tempsGlissementMs_[i] = param->tempsGlissement[i];
        reglagesRecus_ = true;
        CalculeGlissementsEtTrigg();
        amountFM_ = param->amountFM;
        modeSortie4_ = param->modeSortie4;
        allerRetour_ = param->allerRetour;
        break;
    }
    case kCodePas:
    {
        const long k = param->numPas;
        if (k < 0 || k >= kNbrPas)
            break;
        lignes_[k][0] = param->ligne1;
        lignes_[k][1] = param->ligne2;
        lignes_[k][2] = param->ligne3;
        duree_[k] = param->duree;
        liaison_[k] = param->liaison;
        repetition_[k] = param->repetition;
        if (param->pasSuivant <= kPasAleatoire)
            suivant_[k] = param->pasSuivant;
        // Rebuilt from its starting values, so that it depends only on the
        // successors in force: an entry left over from an older successor
        // would send a backward run somewhere no step leads from, and an
        // entry cleared to -1 would end the run there.
        for (long j = 0; j < kNbrPas; ++j)
            precedent_[j] = (j + kNbrPas - 1) % kNbrPas;
        for (long j = 0; j < kNbrPas; ++j)
            if (suivant_[j] >= 0 && suivant_[j] < kNbrPas)
                precedent_[suivant_[j]] = j;
        break;
    }
    case kCodePasCourant:
        if (param->numPas >= 0 && param->numPas < kNbrPas)
        {
            pas_ = param->numPas;
            finAtteinte_ = false;
        }
        break;
    case kCodeLigne:
        if (param->numPas >= 0 && param->numPas < kNbrLignes)
            ligne4_ = param->numPas;
        break;
    default:
        break;
    }
    return 0;
}

long CSequenceur::EntreeDuPort(long port)
{
    if (port >= kPortDepart && port <= kPortHorloge)
        return kEntreeDepart + (port - kPortDepart);
    if (port >= kPortSautPas1 && port < kPortSautPas1 + kNbrPas - 1)
        return kEntreeSautPas1 + (port - kPortSautPas1);
    if (port == kPortSautPas8)
        return kEntreeSautPas1 + kNbrPas - 1;
    if (port >= kPortLigne1 && port < kPortLigne1 + kNbrLignes)
        return kEntreeLigne1 + (port - kPortLigne1);
    return -1;
}

void CSequenceur::SetAdrBufferTrigg(long port, BufferAudio* source, long voie)
{
    const long e = EntreeDuPort(port);
    if (e < 0 || voie < 0 || voie >= kNbrVoiesMax)
        return;
    entreesTrigg_[e].Branche(source, voie);
    if (e >= kEntreeSautPas1)
        ++nbrEntreesPas_;
}

void CSequenceur::LibereAdrTrigg(long port, long voie)
{
    const long e = EntreeDuPort(port);
    if (e < 0 || voie < 0 || voie >= kNbrVoiesMax)
        return;
    entreesTrigg_[e].Debranche(voie);
    if (e >= kEntreeSautPas1 && nbrEntreesPas_ > 0)
        --nbrEntreesPas_;
}

void CSequenceur::SetAdrBufferModulation(BufferAudio* source, long voie)
{
    if (voie >= 0 && voie < kNbrVoiesMax)
        entreeModulation_.Branche(source, voie);
}

void CSequenceur::LibereAdrModulation(long voie)
{
    SetAdrBufferModulation(nullptr, voie);
}

BufferAudio* CSequenceur::GetAdrOutput(long port, long voie)
{
    long sortie = -1;
    if (port >= kPortSortie1 && port <= kPortTrigg)
        sortie = port - kPortSortie1;
    else if (port >= kPortGatePas1 && port < kPortGatePas1 + kNbrPas)
        sortie = kSortieGatePas1 + (port - kPortGatePas1);
    if (sortie < 0 || voie < 0 || voie >= kNbrVoiesMax)
        return nullptr;
    DemandeSortieAccord();
    return sorties_.Buffer(sortie, voie);
}

void CSequenceur::DemandeSortieAccord()
{
    ++utilisateurs_;
    effacementEnAttente_ = true;
}

void CSequenceur::LibereAdrOutput(long, long)
{
    Libere();
}

void CSequenceur::LibereSortieAccord()
{
    Libere();
}

void CSequenceur::Libere()
{
    utilisateurs_ = utilisateurs_ > 1 ? utilisateurs_ - 1 : 0;
}

void CSequenceur::SetNoteZero(long voie)
{
    if (voie < 0 || voie >= kNbrVoiesMax || voie == noteZero_)
        return;
    if (sorties_.NbrPorts() == kNbrSorties)
        for (long s = kSortieTrigg; s < kNbrSorties; ++s)
            sorties_.Buffer(s, noteZero_)->adrFlux[kMotGate] = 0;
    noteZero_ = voie;
}

// Block-wide trigger inputs read words 1 and 4 of slot 0's record: word 1
// is the gate, word 4 says it was struck again while high.
bool CSequenceur::TestTrigg(const BufferAudio* source, long* precedent)
{
    if (source == nullptr || source->typeFlux != kFluxTrigger || source->adrFlux == nullptr)
        return false;
    const int64_t gate = source->adrFlux[1];
    const bool declenche = gate == 1 && (gate != *precedent || source->adrFlux[4] == 1);
    *precedent = static_cast<long>(gate);
    return declenche;
}

long CSequenceur::TestTriggPasIn(const BufferAudio* source, long pas, long* precedent)
{
    if (!TestTrigg(source, precedent))
        return 0;
    EcritGate(kSortieGatePas1 + pas_, 0);
    pas_ = pas;
    finAtteinte_ = false;
    PrendCibles(pas_);
    EcritGate(kSortieGatePas1 + pas_, 1);
    return 1;
}

long CSequenceur::TestTriggLigneIn(const BufferAudio* source, long ligne, long* precedent)
{
    if (!TestTrigg(source, precedent))
        return 0;
    ligne4_ = ligne;
    GestionSortie4(pas_);
    cibles_[3] = lignes_[pas_][ligne4_];
    return 1;
}

void CSequenceur::GestionSortie4(long pas)
{
    if (modeSortie4_ >= 0 && modeSortie4_ <= 4)
    {
        if (pas == 0)
            ligne4_ = RegleSortie4(modeSortie4_, ligne4_);
    }
    else if (modeSortie4_ >= 5 && modeSortie4_ <= 9)
    {
        ligne4_ = RegleSortie4(modeSortie4_ - 5, ligne4_);
    }
    else if (modeSortie4_ == 10)
    {
        ligne4_ = std::min(static_cast<long>(2.0 * aleatoire_ + 0.5), kNbrLignes - 1);
    }
}

void CSequenceur::EcritGate(long sortie, int64_t valeur)
{
    sorties_.Buffer(sortie, noteZero_)->adrFlux[kMotGate] = valeur;
    if (unisson_ != 0)
        for (long v = 0; v < nbrVoies_; ++v)
            sorties_.Buffer(sortie, v)->adrFlux[kMotGate] = valeur;
}

void CSequenceur::PrendCibles(long pas)
{
    for (long i = 0; i < kNbrLignes; ++i)
        cibles_[i] = lignes_[pas][i];
    cibles_[3] = lignes_[pas][ligne4_];
}

void CSequenceur::Demarre()
{
    // The step that was playing gives its gate up; left set, it would stay
    // high until the new pass leaves that step again.
    EcritGate(kSortieGatePas1 + pas_, 0);
    enMarche_ = 1;
    finAtteinte_ = false;
    accumulateur_ = periode_ - msParBloc_;
    tickDeDepart_ = true;
    pas_ = allerRetour_ != 0 ? 1 : kNbrPas - 1;
    compteur_[pas_] = duree_[pas_] + 1;
    avant_ = false;
    if (modeSortie4_ >= 0 && modeSortie4_ < 10)
        ligne4_ = kLigneDepart[modeSortie4_];
    std::fill(cibles_, cibles_ + kNbrSortiesValeur, 0.0f);
}

// One clock tick: the current step counts it, and the step changes when its
// length is reached.
void CSequenceur::Avance(bool& declenche)
{
    double x = 4.0 * facteurAleatoire_ * aleatoire_ * (1.0 - aleatoire_);
    if (x == 0.0)
        x = 1e-11;
    else if (x == 1.0)
        x = 0.99999999999;
    aleatoire_ = x;

    const long k = pas_;
    if (repetition_[k] != 0)
        declenche = true;
    ++compteur_[k];
    if (compteur_[k] < duree_[k])
        return;
    compteur_[k] = 0;
    if (liaison_[k] == 0)
        declenche = true;
    EcritGate(kSortieGatePas1 + k, 0);

    long v = suivant_[k];
    if (allerRetour_ != 0)
    {
        if (!avant_)
        {
            v = precedent_[k];
            if (v > k)
            {
                v = suivant_[k];
                avant_ = true;
            }
        }
        else if (v < k)  // also the end marker: the run turns back
        {
            v = precedent_[k];
            avant_ = false;
        }
    }

    if (v < 0)
    {
        enMarche_ = 0;
        finAtteinte_ = true;
        pas_ = kNbrPas - 1;
        compteur_[pas_] = duree_[pas_] + 1;
        std::fill(cibles_, cibles_ + kNbrSortiesValeur, 0.0f);
        return;
    }
    pas_ = v == kPasAleatoire ? static_cast<long>(7.0 * aleatoire_ + 0.5) : v;
    GestionSortie4(pas_);
    PrendCibles(pas_);
    EcritGate(kSortieGatePas1 + pas_, 1);
}

void CSequenceur::GestionSequenceur()
{
    if (utilisateurs_ <= 0)
    {
        EffaceSiAttendu();
        return;
    }
    DepartEtArret();

    // The tick, or else the current step's rows again, running or stopped, so
    // that edits and set-step presses are heard at once. After the end marker
    // the outputs glide to 0 and stay there.
    bool declenche = false;
    if (TickHorloge())
        Avance(declenche);
    else if (!finAtteinte_)
        PrendCibles(pas_);

    EntreesLignesEtPas();
    LisseValeurs();
    GestionTriggPas(declenche);
}

void CSequenceur::EffaceSiAttendu()
{
    if (!effacementEnAttente_)
        return;
    effacementEnAttente_ = false;
    for (long i = 0; i < kNbrSortiesValeur; ++i)
        sorties_.Efface(i, 0);
    for (long s = kSortieTrigg; s < kNbrSorties; ++s)
        for (long v = 0; v < nbrVoies_; ++v)
            sorties_.Efface(s, v);
}

void CSequenceur::DepartEtArret()
{
    if (demandeDepart_)
    {
        demandeDepart_ = false;
        Demarre();
    }
    if (demandeArret_)
    {
        demandeArret_ = false;
        enMarche_ = 0;
    }
    if (TestTrigg(entreesTrigg_[kEntreeDepart].Slot(0), &motPrecedent_[kEntreeDepart]))
        Demarre();
    if (TestTrigg(entreesTrigg_[kEntreeArret].Slot(0), &motPrecedent_[kEntreeArret]))
        enMarche_ = 0;
}

bool CSequenceur::TickHorloge()
{
    // At most one tick per block, from the running clock or the clock input.
    bool tick = enMarche_ != 0 && TickInterne();
    if (TestTrigg(entreesTrigg_[kEntreeHorloge].Slot(0), &motPrecedent_[kEntreeHorloge]))
        tick = true;
    return tick;
}

bool CSequenceur::TickInterne()
{
    double periode = periode_;
    const BufferAudio* mod = entreeModulation_.Slot(0);
    if (mod != nullptr && mod->adrEch != nullptr)
    {
        const double m = static_cast<double>(mod->adrEch[0]) * amountFM_;
        periode = 1000.0 / BorneFrequence(f_ * std::pow(kBaseModulationFm, m), kFrequenceMin);
    }
    accumulateur_ += msParBloc_;
    if (tickDeDepart_)
    {
        // Start set the accumulator one block short of the period; the
        // sum may round just below it, and a modulated period may differ.
        tickDeDepart_ = false;
        accumulateur_ = std::max(accumulateur_, periode);
    }
    if (accumulateur_ < periode)
        return false;
    accumulateur_ -= periode;
    // A clock faster than the blocks (or a start under a faster
    // modulated period) would pile up time that keeps ticking every
    // block long after the rate has come down.
    accumulateur_ = std::min(accumulateur_, periode);
    return true;
}

void CSequenceur::EntreesLignesEtPas()
{
    if (nbrEntreesPas_ <= 0)
        return;
    for (long r = 0; r < kNbrLignes; ++r)
        TestTriggLigneIn(entreesTrigg_[kEntreeLigne1 + r].Slot(0), r, &motPrecedent_[kEntreeLigne1 + r]);
    for (long s = 0; s < kNbrPas; ++s)
        TestTriggPasIn(entreesTrigg_[kEntreeSautPas1 + s].Slot(0), s, &motPrecedent_[kEntreeSautPas1 + s]);
}

void CSequenceur::LisseValeurs()
{
    // Slewed values and chord ratios.
    for (long i = 0; i < kNbrSortiesValeur; ++i)
    {
        float valeur = valeurs_[i] + (cibles_[i] - valeurs_[i]) * coefs_[i];
        if (std::fabs(cibles_[i] - valeur) < kEcartMin)
            valeur = cibles_[i];
        valeurs_[i] = valeur;
        // Block-rate and shared: readers take sample 0 of slot 0.
        sorties_.Buffer(i, 0)->adrEch[0] = valeur;
        accords_[i] += (demiTons_[IndiceDemiTon(cibles_[i])] - accords_[i]) * coefs_[i];
    }
}

void CSequenceur::GestionTriggPas(bool declenche)
{
    // High for its length in blocks after each firing.
    if (declenche)
    {
        triggHaut_ = true;
        compteurTrigg_ = 0;
        EcritGate(kSortieTrigg, 1);
    }
    if (!triggHaut_)
        return;
    if (compteurTrigg_ >= dureeTrigg_)
    {
        compteurTrigg_ = 0;
        triggHaut_ = false;
        EcritGate(kSortieTrigg, 0);
    }
    else
    {
        ++compteurTrigg_;
    }
}
