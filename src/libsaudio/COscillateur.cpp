#include "COscillateur.h"

#include <algorithm>
#include <cmath>

#include "TablesPartagees.h"

namespace
{
constexpr float kFrequenceMin = 0.0107f;   // Hz: 12 octaves below the lowest key of the low range
constexpr float kFrequenceMax = 20000.0f;  // Hz
constexpr float kLargeurMax = 0.95f;       // widest pulse, so that the second segment never vanishes
constexpr double kLargeurAtteinte = 0.001;  // smoothed width snaps to its target within this
constexpr double kGainAtteint = 1e-4;       // triangle gain snaps to its target within this
constexpr double kFmLineaire = 10000.0;     // Hz per unit of the linear FM input
constexpr double kGainTriangle = 4.0;       // triangle gain at width 0.5 ...
constexpr double kBaseGainTriangle = 6.0;   // ... times 6^(0.5 - width) for other widths
constexpr double kPoleDcInit = 0.99;
constexpr float kLargeurInit = 0.1f;
constexpr long kTailleAnneauPetit = 256;
constexpr long kTailleAnneauGrand = 512;
// A master reset further back than this many table points is an empty word,
// not a position (the empty value is -300000).
constexpr long kPositionsMinSynchro = 30;

// Chaotic generators x := 4 a x (1 - x): start phase, step jitter, drift.
constexpr double kFacteurPhase = 0.999;
constexpr double kFacteurSaut = 0.98;
constexpr double kFacteurDerive = 1.0;
constexpr double kGrainePhase = 0.1;
constexpr double kGraineSaut = 0.01;
constexpr double kGraineDerive = 0.2;
constexpr double kLissageDeriveInit = 2e-6;
constexpr double kProfondeurDeriveInit = 1.0;

// Index of each port in the module's output storage.
constexpr long kIndexScie = 0;
constexpr long kIndexCarre = 1;
constexpr long kIndexTriangle = 2;
constexpr long kIndexSinus = 3;
constexpr long kIndexSynchro = 4;
constexpr long kIndexTrigger = 5;
constexpr long kNbrSorties = 6;

enum Anneau : int
{
    kAnneauScie = 0,
    kAnneauCarre = 1,
    kAnneauTriangle = 2,
    kAnneauSinus = 3,
};

// Clamps that also catch NaN: a broken value from outside falls to the low end.
inline float Borne(float x, float lo, float hi)
{
    if (!(x > lo))
        return lo;
    return x < hi ? x : hi;
}

inline double Logistique(double x, double a, double plancher)
{
    x = 4.0 * a * x * (1.0 - x);
    if (x < plancher)
        return 1e-6;
    if (x > 0.9999999999999)
        return 0.999999;
    return x;
}

// Reads sample i of a source, never before the history the source keeps.
inline float LitEch(const BufferAudio* b, long i)
{
    return b->adrEch[std::max(i, -b->nbrEchGarde)];
}

// A source that carries no float samples (a stream plugged into a float
// input) is read as unplugged rather than dereferenced.
inline const BufferAudio* Flottant(const BufferAudio* b)
{
    return (b != nullptr && b->adrEch != nullptr) ? b : nullptr;
}
}  // namespace

long COscillateur::IndexSortie(long port)
{
    switch (port)
    {
    case kSortieScie: return kIndexScie;
    case kSortieCarre: return kIndexCarre;
    case kSortieTriangle: return kIndexTriangle;
    case kSortieSinus: return kIndexSinus;
    case kSortieSynchro: return kIndexSynchro;
    case kSortieTrigger: return kIndexTrigger;
    default: return -1;
    }
}

void COscillateur::ConstantesFrequence(double sampleRate)
{
    // A rate below 1 Hz (or NaN) would divide by zero in every coefficient.
    frequenceEch_ = sampleRate >= 1.0 ? sampleRate : 1.0;
    const double echParMs = frequenceEch_ / 1000.0;
    moins16SurEch_ = -16.0 / frequenceEch_;
    c03_ = 1.0 - std::exp(-1.0 / (0.3 * echParMs));
    c1_ = 1.0 - std::exp(-1.0 / echParMs);
    c2_ = 1.0 - std::exp(-1.0 / (2.0 * echParMs));
    CalculDiscontinuite();
    produitEchP_ = frequenceEch_ * static_cast<double>(P_);
}

void COscillateur::CalculDiscontinuite()
{
    creneau_ = &TableCreneau::PourFrequence(frequenceEch_);
    P_ = creneau_->pointsParEch;
    T_ = creneau_->longueur;
    S_ = creneau_->echCouverts;
    S4_ = S_ / 4;
}

long COscillateur::Init(ParamOscillateur* record, long /*code*/, long sampleRate, long number)
{
    Fin();
    // Build every step table now (once per process), so that a later
    // ChgtFreq only selects one and never allocates.
    TableCreneau::sCreneau44();
    TableCreneau::sCreneau48();
    TableCreneau::sCreneau96();
    ConstantesFrequence(static_cast<double>(sampleRate));
    nbrVoies_ = std::clamp(record->nbrVoies, 1L, kNbrVoiesMax);
    garde_ = S4_ + 1;
    avance_ = 2 * garde_ + S_;
    tailleAnneau_ = (garde_ + avance_ <= kTailleAnneauPetit) ? kTailleAnneauPetit : kTailleAnneauGrand;
    masque_ = tailleAnneau_ - 1;
    lecture_ = 0;

    if (record->tableSinus != nullptr && record->tailleSinus > 0)
    {
        sinus_ = record->tableSinus;
        tailleSinus_ = record->tailleSinus;
    }
    else
    {
        sinusPropre_ = TablesPartagees::ConstruitSinus();
        sinus_ = sinusPropre_.data();
        tailleSinus_ = TablesPartagees::kTailleSinus;
    }
    if (record->tablePuissance16 != nullptr && record->taillePuissance16 > 1)
    {
        puissance16_ = {record->taillePuissance16, record->tablePuissance16, record->minPuissance16,
                        record->maxPuissance16};
    }
    else
    {
        puissance16Propre_ = TablesPartagees::ConstruitPuissance(16.0);
        puissance16_ = {static_cast<long>(puissance16Propre_.size()), puissance16Propre_.data(),
                        TablesPartagees::kPuissanceMin, TablesPartagees::kPuissanceMax};
    }

    const long longueur = garde_ + kNbrEchSynthese;
    travail_.reset(new float[3 * longueur]());
    expo_ = travail_.get() + garde_;
    lineaire_ = expo_ + longueur;
    pwm_ = lineaire_ + longueur;
    expoEcrit_ = lineaireEcrit_ = pwmEcrit_ = false;
    fmLente_ = true;

    sorties_.Init({{kFluxFlottant, 0, 0},
                   {kFluxFlottant, 0, 0},
                   {kFluxFlottant, 0, 0},
                   {kFluxFlottant, 0, 0},
                   {kFluxSynchro, 0, 0},
                   {kFluxTrigger, 0, 0}},
                  garde_, kNbrEchSynthese);
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        for (long port : {kIndexSynchro, kIndexTrigger})
        {
            sorties_.Buffer(port, v)->frequence = 10.0f;
            sorties_.Buffer(port, v)->periode = 0.1f;
        }
    }

    const auto nbrAnneaux = static_cast<std::size_t>(kNbrVoiesMax * 4 * tailleAnneau_);
    const auto nbrPositions = static_cast<std::size_t>(kNbrVoiesMax * tailleAnneau_);
    if (!anneaux_.ReserveEngagee(nbrAnneaux, nbrAnneaux) || !anneauE_.ReserveEngagee(nbrPositions, nbrPositions))
    {
        Fin();
        return 1;
    }
    std::fill(anneauE_.Donnees(), anneauE_.Donnees() + nbrPositions, int64_t{kFluxVide});

    for (EtatVoie& s : voies_)
    {
        s = EtatVoie{};
        s.largeurConsigne = s.largeurLissee = s.largeurAppliquee = kLargeurInit;
        s.gainTriCible = kGainTriangle * std::pow(kBaseGainTriangle, 0.5 - kLargeurInit);
        s.poleDc = kPoleDcInit;
    }
    for (EntreeModule& e : entrees_)
        e.DebrancheTout();
    profondeurFm_.fill(1.0f);
    profondeurPwm_.fill(1.0f);

    phaseAleatoire_ = 1;
    lissageDerive_ = static_cast<float>(kLissageDeriveInit);
    profondeurDerive_ = static_cast<float>(kProfondeurDeriveInit);
    generateurPhase_ = kGrainePhase * number;
    generateurSaut_ = kGraineSaut * number;
    generateurDerive_ = kGraineDerive * number;
    derive_ = 0.0;
    gammeBasse_ = 0;
    toutesVoies_ = false;
    return 0;
}

void COscillateur::Fin()
{
    sorties_.Fin();
    anneaux_.Libere();
    anneauE_.Libere();
    travail_.reset();
    expo_ = lineaire_ = pwm_ = nullptr;
    sinusPropre_ = std::vector<float>();
    puissance16Propre_ = std::vector<float>();
    sinus_ = nullptr;
    tailleSinus_ = 0;
    puissance16_ = DescripteurTable{};
    for (EntreeModule& e : entrees_)
        e.DebrancheTout();
    nbrVoies_ = 0;
}

void COscillateur::ChgtFreq(float sampleRate)
{
    ConstantesFrequence(static_cast<double>(sampleRate));
    // The cycle parameters of a running voice are in the old table's points
    // and the old rate: have each voice recompute them at its next update.
    for (EtatVoie& s : voies_)
        s.frequenceChangee = true;
}

long COscillateur::Parametrage(ParamOscillateur* record, long code)
{
    switch (code)
    {
    case kCmdNbrVoies:
    case kCmdNbrVoiesBis:
        nbrVoies_ = std::clamp(record->nbrVoies, 1L, kNbrVoiesMax);
        break;
    case kCmdVoie:
    {
        const long v = BorneVoie(record->voie, nbrVoies_);
        EtatVoie& s = voies_[v];
        s.etat = record->etat;
        s.frequenceConsigne = record->frequence;
        s.largeurConsigne = record->largeur;
        s.modeSynchroDemande = record->modeSynchro;
        if (sorties_.NbrPorts() == kNbrSorties)
        {
            const long lente = record->lenteVoie == 1 ? 1 : 0;
            for (long port : {kIndexScie, kIndexCarre, kIndexTriangle, kIndexSinus})
                sorties_.Buffer(port, v)->lente = lente;
        }
        break;
    }
    case kCmdPhaseAleatoire:
        phaseAleatoire_ = record->phaseAleatoire;
        break;
    case kCmdGammeBasse:
        if (record->gammeBasse != gammeBasse_)
        {
            for (EtatVoie& s : voies_)
                s.gainTri = 0.0;
        }
        gammeBasse_ = record->gammeBasse;
        break;
    case kCmdDerive:
        lissageDerive_ = record->lissageDerive;
        profondeurDerive_ = record->profondeurDerive;
        break;
    case kCmdProfondeurFm:
        std::copy(record->profondeurFm, record->profondeurFm + 5, profondeurFm_.begin());
        break;
    case kCmdProfondeurPwm:
        std::copy(record->profondeurPwm, record->profondeurPwm + 2, profondeurPwm_.begin());
        break;
    case kCmdSourceCommune:
        if (sorties_.NbrPorts() != kNbrSorties)
            break;
        for (long v = 0; v < nbrVoies_; ++v)
        {
            if (record->sourceCommune == 1)
                voies_[v].etat = kEtatVoieRepos;
            for (long port = 0; port < kNbrSorties; ++port)
                sorties_.Buffer(port, v)->sourceCommune = record->sourceCommune == 1 ? 1 : 0;
        }
        voies_[0].etat = record->sourceCommune == 1 ? kEtatVoieSonne : kEtatVoieRepos;
        break;
    case kCmdToutesVoies:
        toutesVoies_ = true;
        break;
    case kCmdVoiesActives:
        toutesVoies_ = false;
        break;
    default:  // 10 and unknown codes
        break;
    }
    return 0;
}

BufferAudio* COscillateur::GetAdrOutput(long port, long voie)
{
    const long index = IndexSortie(port);
    if (index < 0 || sorties_.NbrPorts() != kNbrSorties)
        return nullptr;
    return sorties_.Prend(index, BorneVoie(voie, kNbrVoiesMax));
}

void COscillateur::LibereAdrOutput(long port, long voie)
{
    const long index = IndexSortie(port);
    if (index < 0 || sorties_.NbrPorts() != kNbrSorties)
        return;
    sorties_.Libere(index, BorneVoie(voie, kNbrVoiesMax));
}

void COscillateur::SetAdrBufferModulation(long port, BufferAudio* source, long voie)
{
    if (port < kEntreeFm1 || port > kEntreeSynchro)
        return;
    const long v = BorneVoie(voie, kNbrVoiesMax);
    // Only a position stream can drive hard sync; anything else leaves the
    // voice unsynchronised.
    if (port == kEntreeSynchro && (source == nullptr || source->typeFlux != kFluxSynchro))
        source = nullptr;
    entrees_[port - kEntreeFm1].Branche(source, v);
}

void COscillateur::LibereAdrInput(long port, long voie)
{
    if (port < kEntreeFm1 || port > kEntreeSynchro)
        return;
    entrees_[port - kEntreeFm1].Debranche(BorneVoie(voie, kNbrVoiesMax));
}

// ---------------------------------------------------------------------------
// Block

void COscillateur::Synthese()
{
    if (sorties_.EffaceSiEteint(nbrVoies_))
        return;
    for (long v = 0; v < nbrVoies_; ++v)
    {
        EtatVoie& s = voies_[v];
        bool unePrise = false;
        for (long port = 0; port < kNbrSorties; ++port)
            unePrise = unePrise || sorties_.Pris(port, v);
        const bool active = s.etat == kEtatVoieSonne && unePrise;
        if (active || toutesVoies_)
        {
            if (s.redemarrage)
                s.ecriture = lecture_;
            s.sinus = Pris(kSortieSinus, v);
            s.triangle = Pris(kSortieTriangle, v);
            s.escalier = Pris(kSortieScie, v) || Pris(kSortieCarre, v) || s.triangle || Pris(kSortieSynchro, v) ||
                         Pris(kSortieTrigger, v);
            PrendAnneaux(v, s);
            // An output taken since the cycle parameters were last computed
            // would otherwise run on stale (or never computed) parameters
            // until the pitch happens to change.
            if ((s.escalier && !s.calculEscalier) || (s.triangle && !s.calculTriangle) ||
                (s.sinus && !s.calculSinus))
                s.frequenceChangee = true;
            GenerationOscillateurs(v);
            SortieEch(v);
        }
        else if (s.enMarche)
        {
            Reinitialise(v);
        }
    }
    lecture_ = (lecture_ + kNbrEchSynthese) & masque_;
}

void COscillateur::PrendAnneaux(long v, EtatVoie& s)
{
    const bool scie = Pris(kSortieScie, v);
    const bool carre = Pris(kSortieCarre, v) || s.triangle || Pris(kSortieTrigger, v);
    const bool positions = Pris(kSortieSynchro, v);
    // A ring that starts being written holds what it had when its last
    // reader left: empty it, so that nothing stale is summed into it.
    if (scie && !s.anneauScie)
        std::fill(Anneau(kAnneauScie, v), Anneau(kAnneauScie, v) + tailleAnneau_, 0.0f);
    if (carre && !s.anneauCarre)
        std::fill(Anneau(kAnneauCarre, v), Anneau(kAnneauCarre, v) + tailleAnneau_, 0.0f);
    if (positions && !s.anneauPositions)
        std::fill(AnneauPositions(v), AnneauPositions(v) + tailleAnneau_, int64_t{kFluxVide});
    s.anneauScie = scie;
    s.anneauCarre = carre;
    s.anneauPositions = positions;
}

void COscillateur::Reinitialise(long v)
{
    EtatVoie& s = voies_[v];
    s.gainTri = s.etatTri = s.etatDc = 0.0;
    for (long port = 0; port < kNbrSorties; ++port)
        sorties_.Efface(port, v);
    for (int quel = kAnneauScie; quel <= kAnneauSinus; ++quel)
        std::fill(Anneau(quel, v), Anneau(quel, v) + tailleAnneau_, 0.0f);
    std::fill(AnneauPositions(v), AnneauPositions(v) + tailleAnneau_, int64_t{kFluxVide});
    s.frequence = 1.0f;
    s.periode = 1.0;
    s.largeurAppliquee = 0.0f;
    s.compteur = 0;
    s.attente = 0;
    s.frequenceChangee = s.largeurChangee = false;
    s.phaseSinus = 0.0;
    s.redemarrage = true;
    s.enMarche = false;
    s.calculEscalier = s.calculTriangle = s.calculSinus = false;
}

void COscillateur::GenerationOscillateurs(long v)
{
    EtatVoie& s = voies_[v];
    while (((s.ecriture - lecture_) & masque_) < avance_)
        PasGeneration(v);
}

void COscillateur::PasGeneration(long v)
{
    EtatVoie& s = voies_[v];
    generateurSaut_ = Logistique(generateurSaut_, kFacteurSaut, 1e-11);
    generateurDerive_ = Logistique(generateurDerive_, kFacteurDerive, 1e-12);
    derive_ = derive_ - (derive_ - (1.0 - 2.0 * generateurDerive_)) * lissageDerive_;
    // The engine sends the set pitch again before every block, so the drift
    // applied here does not pile up from block to block.
    s.frequenceConsigne = static_cast<float>(s.frequenceConsigne * (1.0 + derive_ * profondeurDerive_));

    TraitBufferModulationFm(v);
    TraitBufferModulationWidth(v);

    bool stable = false;
    for (long i = 0; i < kNbrEchSynthese; ++i)
    {
        if (!stable)
            stable = GestionNote(s, i);
        else if (CourseLibrePossible(v, s))
        {
            i = CourseLibre(v, s, i);
            if (i >= kNbrEchSynthese)
                break;
        }
        i = Echantillon(v, s, i);
    }
}

bool COscillateur::CourseLibrePossible(long v, const EtatVoie& s) const
{
    // Between jumps, a voice without hard sync, sync stream, low-range
    // triangle or sine only steps its phase and adds to its rings.
    const bool synchro = s.modeSynchro >= 1 && entrees_[kEntreeSynchro - kEntreeFm1].Slot(v) != nullptr;
    return s.escalier && s.attente == 0 && !synchro && !s.anneauPositions && !s.sinus &&
           !(s.triangle && gammeBasse_ != 0);
}

long COscillateur::CourseLibre(long v, EtatVoie& s, long i)
{
    if (s.anneauScie && s.anneauCarre)
        return CourseLibre<true, true>(v, s, i);
    if (s.anneauScie)
        return CourseLibre<true, false>(v, s, i);
    if (s.anneauCarre)
        return CourseLibre<false, true>(v, s, i);
    return CourseLibre<false, false>(v, s, i);
}

template <bool kScie, bool kCarre>
long COscillateur::CourseLibre(long v, EtatVoie& s, long i)
{
    // The same steps as Echantillon takes when no jump is found, with the
    // state in locals. It stops before the sample whose step reaches the
    // threshold: Echantillon takes that one from the same phase.
    float* a = Anneau(kAnneauScie, v);
    float* b = Anneau(kAnneauCarre, v);
    const float niveau = s.niveauCarre;
    const double k = s.k;
    const double seuil = s.premierSegment ? s.seuilHaut : s.seuilBas;
    const long masque = masque_;
    double phase = s.phase;
    long w = s.ecriture;
    long dernier = s.dernierSaut;
    for (; i < kNbrEchSynthese; ++i)
    {
        const double suivante = phase - k;
        if (suivante <= seuil)
            break;
        phase = suivante;
        if (kScie)
            a[w] += static_cast<float>(phase);
        if (kCarre)
            b[w] += niveau;
        if (w == dernier)
            dernier = -1;
        w = (w + 1) & masque;
    }
    s.phase = phase;
    s.ecriture = w;
    s.dernierSaut = dernier;
    return i;
}

// ---------------------------------------------------------------------------
// Modulation inputs

void COscillateur::TraitBufferModulationFm(long v)
{
    bool rapide = false;
    for (long e = 0; e < 5; ++e)
    {
        const BufferAudio* b = Flottant(entrees_[e].Slot(v));
        if (b != nullptr && b->lente == 0)
            rapide = true;
    }
    fmLente_ = !rapide;
    if (rapide)
        TraitBufferModulationFmRapide(v);
    else
        TraitBufferModulationFmLente(v);
}

void COscillateur::TraitBufferModulationFmLente(long v)
{
    const long longueur = garde_ + kNbrEchSynthese;
    if (const BufferAudio* b = Flottant(entrees_[0].Lit(v)))
    {
        expo_[0] = profondeurFm_[0] * b->adrEch[0];
        expoEcrit_ = true;
    }
    else if (expoEcrit_)
    {
        std::fill(expo_ - garde_, expo_ - garde_ + longueur, 0.0f);
        expoEcrit_ = false;
    }
    for (long e : {1L, 3L, 4L})
    {
        if (const BufferAudio* b = Flottant(entrees_[e].Lit(v)))
        {
            expo_[0] += profondeurFm_[e] * b->adrEch[0];
            expoEcrit_ = true;
        }
    }
    if (const BufferAudio* b = Flottant(entrees_[2].Lit(v)))
    {
        lineaire_[0] = profondeurFm_[2] * b->adrEch[0];
        lineaireEcrit_ = true;
    }
    else
    {
        lineaire_[0] = 0.0f;
    }
}

void COscillateur::TraitBufferModulationFmRapide(long v)
{
    const long longueur = garde_ + kNbrEchSynthese;
    if (const BufferAudio* b = Flottant(entrees_[0].Lit(v)))
    {
        for (long i = -garde_; i < kNbrEchSynthese; ++i)
            expo_[i] = LitEch(b, i) * profondeurFm_[0];
        expoEcrit_ = true;
    }
    else if (expoEcrit_)
    {
        std::fill(expo_ - garde_, expo_ - garde_ + longueur, 0.0f);
        expoEcrit_ = false;
    }
    for (long e : {1L, 3L, 4L})
    {
        if (const BufferAudio* b = Flottant(entrees_[e].Lit(v)))
        {
            for (long i = -garde_; i < kNbrEchSynthese; ++i)
                expo_[i] += LitEch(b, i) * profondeurFm_[e];
            expoEcrit_ = true;
        }
    }
    if (const BufferAudio* b = Flottant(entrees_[2].Lit(v)))
    {
        for (long i = -garde_; i < kNbrEchSynthese; ++i)
            lineaire_[i] = LitEch(b, i) * profondeurFm_[2];
        lineaireEcrit_ = true;
    }
    else if (lineaireEcrit_)
    {
        std::fill(lineaire_ - garde_, lineaire_ - garde_ + longueur, 0.0f);
        lineaireEcrit_ = false;
    }
}

void COscillateur::TraitBufferModulationWidth(long v)
{
    const long longueur = garde_ + kNbrEchSynthese;
    if (const BufferAudio* b = Flottant(entrees_[kEntreePwm1 - kEntreeFm1].Lit(v)))
    {
        pwm_[0] = profondeurPwm_[0] * b->adrEch[0];
        pwmEcrit_ = true;
    }
    else if (pwmEcrit_)
    {
        std::fill(pwm_ - garde_, pwm_ - garde_ + longueur, 0.0f);
        pwmEcrit_ = false;
    }
    if (const BufferAudio* b = Flottant(entrees_[kEntreePwm2 - kEntreeFm1].Lit(v)))
    {
        pwm_[0] += profondeurPwm_[1] * b->adrEch[0];
        pwmEcrit_ = true;
    }
}

// ---------------------------------------------------------------------------
// Pitch, width and cycle parameters

bool COscillateur::GestionNote(EtatVoie& s, long i)
{
    const float cible = Borne(s.largeurConsigne + 0.5f * pwm_[0], 0.0f, kLargeurMax);
    bool stable;
    if (s.redemarrage)
    {
        s.largeurLissee = cible;
        stable = true;
    }
    else
    {
        s.largeurLissee = static_cast<float>(s.largeurLissee - (s.largeurLissee - cible) * c1_);
        stable = !(std::fabs(s.largeurLissee - cible) > kLargeurAtteinte);
        if (stable)
            s.largeurLissee = cible;
    }

    float f;
    if (fmLente_)
    {
        f = expo_[0] == 0.0f ? s.frequenceConsigne : s.frequenceConsigne * Puissance16(expo_[0]);
        f = static_cast<float>(f + kFmLineaire * lineaire_[0]);
    }
    else
    {
        // A rewind can take the index back to -S div 4; never read before the guard.
        const long n = std::max(i, -garde_);
        f = static_cast<float>(s.frequenceConsigne * Puissance16(expo_[n]) + kFmLineaire * lineaire_[n]);
        stable = false;
    }
    f = Borne(f, kFrequenceMin, kFrequenceMax);
    // On a restart the cycle parameters must be computed even when the set
    // pitch happens to equal the reset value.
    if (f != s.frequence || s.redemarrage)
    {
        s.frequence = f;
        s.frequenceChangee = true;
    }

    if (s.attente != 0)
        return stable;
    s.modeSynchro = s.modeSynchroDemande;
    s.largeurChangee = false;
    if (s.largeurLissee != s.largeurAppliquee)
    {
        s.gainTriCible = kGainTriangle * std::pow(kBaseGainTriangle, 0.5 - s.largeurLissee);
        s.poleDc = std::pow(10.0, moins16SurEch_ * s.frequence * s.gainTriCible / 64.0);
        s.largeurChangee = true;
    }
    if (s.frequenceChangee)
    {
        s.frequenceChangee = false;
        s.periode = 1.0 / s.frequence;
        if (s.redemarrage)
        {
            s.largeurAppliquee = s.largeurLissee;
            s.largeurChangee = false;
        }
        CalculParametres(s);
    }
    return stable;
}

void COscillateur::CalculParametres(EtatVoie& s)
{
    const double w = s.largeurAppliquee;
    if (s.escalier)
        CalculEscalier(s, w);
    if (s.sinus)
    {
        s.pasSinus = static_cast<double>(tailleSinus_) * s.frequence / frequenceEch_;
        s.calculSinus = true;
    }
    if (gammeBasse_ != 0)
    {
        // N rounds to 0 for a nonzero width at very low widths or periods;
        // the slope then stays 0 instead of dividing by zero.
        s.penteTri = (w != 0.0 && s.N != 0) ? static_cast<double>(P_) / static_cast<double>(s.N) : 0.0;
    }
    if (s.redemarrage)
        PremierCycle(s);
}

void COscillateur::CalculEscalier(EtatVoie& s, double w)
{
    // At low rates and high pitches the period rounds to fewer than two
    // points; keep both segments at least one point long so that no
    // divisor below reaches zero.
    s.M = std::max<int64_t>(static_cast<int64_t>(produitEchP_ * s.periode + 0.5), 2);
    if (s.largeurAppliquee == 0.5f)
    {
        s.N = s.M / 2;
        s.M = 2 * s.N;
        s.g = 1.0 / static_cast<double>(s.N);
        s.k = P_ * s.g;
        s.seuilBas = s.seuilHaut = s.k / 2.0 - 0.5;
        s.rapportLargeur = 1.0;
    }
    else
    {
        s.N = std::min<int64_t>(static_cast<int64_t>(w * static_cast<double>(s.M) + 0.5), s.M - 1);
        s.g = 1.0 / static_cast<double>(s.M - s.N);
        s.k = P_ * s.g;
        s.seuilBas = s.k / 2.0 - 0.5;
        s.rapportLargeur = static_cast<double>(s.N) * s.g;
        s.seuilHaut = 0.5 - s.rapportLargeur + s.k / 2.0;
    }
    if (s.triangle)
    {
        // Above twice the rate (sample rates below 10 kHz) the squared
        // term passes 1 again and the integrator would diverge; hold the
        // pole at 0 there instead.
        const double x = std::min(2.0 * s.frequence / (4.0 * frequenceEch_), 1.0) - 1.0;
        s.poleTri = x * x;
    }
    s.calculEscalier = true;
    s.calculTriangle = s.triangle;
}

void COscillateur::PremierCycle(EtatVoie& s)
{
    // The voice starts at a phase of 0.5, or at a random one, in the segment
    // and at the position that phase falls in.
    s.enMarche = true;
    s.redemarrage = false;
    double r = 0.0;
    if (phaseAleatoire_ != 0)
    {
        generateurPhase_ = 4.0 * kFacteurPhase * generateurPhase_ * (1.0 - generateurPhase_);
        if (generateurPhase_ == 0.0)
            generateurPhase_ = 1e-6;
        else if (generateurPhase_ == 1.0)
            generateurPhase_ = 0.999999;
        r = generateurPhase_;
    }
    s.phase = 0.5 - r;
    const double mn = static_cast<double>(s.M - s.N);
    if (s.seuilHaut > s.phase)
    {
        s.premierSegment = false;
        s.niveauCarre = -0.5f;
        s.position = static_cast<int64_t>(mn * (0.5 - s.phase) + static_cast<double>(s.N) + 0.5);
        s.triBas = s.phase;
    }
    else
    {
        s.niveauCarre = 0.5f;
        s.premierSegment = true;
        s.position = static_cast<int64_t>(mn * (0.5 - s.phase) + 0.5);
        s.triBas = static_cast<double>(s.position) * s.penteTri / P_ - 0.5;
    }
    s.phaseSinus = 0.0;
    s.dernierSaut = -1;
}

// ---------------------------------------------------------------------------
// One sample

float COscillateur::Test1(float hauteur, const EtatVoie& s) const
{
    const float f = s.frequence;
    double b;
    if (f < 32.0f)
        b = 0.006;
    else if (f < 65.0f)
        b = 0.003;
    else if (f < 130.0f)
        b = 0.002;
    else if (f < 1000.0f)
        b = 0.001;
    else if (f < 1500.0f)
        b = 0.0005;
    else
        return hauteur;
    return static_cast<float>(hauteur * (1.0 - generateurSaut_ * b));
}

long COscillateur::Echantillon(long v, EtatVoie& s, long i)
{
    long w = s.ecriture;
    if (s.escalier)
        i = PasEscalier(v, s, i, w);
    if (s.triangle && gammeBasse_ != 0)
        PasTriangleBas(v, s, w);
    if (s.sinus && (s.dernierSaut < 0 || w == s.dernierSaut))
        PasSinus(v, s, w);
    if (w == s.dernierSaut)
        s.dernierSaut = -1;

    s.ecriture = (w + 1) & masque_;
    return i;
}

long COscillateur::PasEscalier(long v, EtatVoie& s, long i, long& w)
{
    // The position in table points, from the phase before this sample's
    // step: needed for the sync stream and hard sync every sample, and
    // otherwise only when a jump is placed.
    const double mn = static_cast<double>(s.M - s.N);
    const double phaseAvant = s.phase;
    const double decalageSegment = s.premierSegment ? 0.0 : static_cast<double>(s.N);
    const auto position = [&] {
        return static_cast<int64_t>(mn * (0.5 - phaseAvant) + 0.5 + decalageSegment) + P_;
    };
    BufferAudio* maitre = entrees_[kEntreeSynchro - kEntreeFm1].Slot(v);
    const bool synchro = s.modeSynchro >= 1 && maitre != nullptr;
    const bool positionsLues = s.anneauPositions || synchro;
    if (positionsLues)
        s.position = position();
    s.phase -= s.k;
    // The threshold of the segment the step started in, before a sync reset
    // can change segment.
    const double seuil = s.premierSegment ? s.seuilHaut : s.seuilBas;
    Saut saut{};
    bool placer = synchro && SautSynchro(*maitre, s, i, saut);
    if (!placer && s.phase <= seuil && s.attente != 2)
        placer = SautNaturel(s, saut);

    if (placer)
    {
        if (!positionsLues)
            s.position = position();
        PlaceSaut(v, s, w, saut);
        Rembobine(v, s, w, saut.recul);
        i -= saut.recul;
        AppliqueChangements(s);
    }
    AjouteEscalier(v, s, w);
    return i;
}

bool COscillateur::SautSynchro(BufferAudio& maitre, EtatVoie& s, long i, Saut& saut)
{
    // A rewind can take the index back past the guard chosen at Init
    // (after a change to a lower rate); never read before either
    // stream's history.
    const long histoire = std::min(garde_, maitre.nbrEchGarde);
    const long iy = std::max(i, -histoire);
    const long iyp = std::max(i - 1, -histoire);
    const int64_t y = maitre.adrFlux[iy];
    const int64_t yp = maitre.adrFlux[iyp];
    const int64_t z = static_cast<int64_t>(static_cast<double>(maitre.periode) * produitEchP_ * 0.25 + 0.5);
    // A reset that arrives while a jump is pending is left unread: the
    // pending jump's rewind produces this sample again, and the reset
    // is taken then. Restarting the delay instead would starve a slave
    // whose master's period is shorter than the delay.
    if (s.attente == 0 && yp - y > z && y < z && y > -kPositionsMinSynchro * P_)
    {
        maitre.adrFlux[iyp] = kFluxVide;
        if (s.modeSynchro != 2 || static_cast<float>(s.position) > 0.75f * static_cast<float>(s.M))
        {
            s.attente = 2;
            s.compteur = 1;
            s.phaseSynchro = static_cast<double>(y) * s.g + s.phase;
        }
        return false;
    }
    if (s.attente != 2 || s.compteur <= 0)
        return false;
    if (s.compteur < S4_ + 1)
    {
        ++s.compteur;
        return false;
    }
    s.compteur = 0;
    saut.hauteurScie = static_cast<float>(0.5 - s.phaseSynchro);
    saut.hauteurCarre = 0.5 - s.niveauCarre;
    s.premierSegment = true;
    saut.decalagePosition = s.position - (y <= (S4_ + 1) * P_ ? y : 0);
    saut.decalageTable = T_ / 2;
    saut.recul = S4_ + 1;
    return true;
}

bool COscillateur::SautNaturel(EtatVoie& s, Saut& saut)
{
    if (s.compteur < S4_)
    {
        s.attente = 1;
        ++s.compteur;
        return false;
    }
    s.compteur = 0;
    saut.recul = S4_ + 1;
    if (!s.premierSegment)
    {
        s.premierSegment = true;
        saut.hauteurScie = 1.0f;
        saut.hauteurCarre = 0.5 - s.niveauCarre;
        saut.decalagePosition = s.M;
        saut.decalageTable = T_ / 2;
    }
    else
    {
        s.premierSegment = false;
        saut.hauteurScie = static_cast<float>(s.rapportLargeur);
        saut.hauteurCarre = -0.5 - s.niveauCarre;
        saut.decalagePosition = 0;
        saut.decalageTable = T_ / 2 - s.N;
    }
    return true;
}

void COscillateur::Rembobine(long v, EtatVoie& s, long& w, long recul)
{
    // The samples since the jump are produced again with the parameters now
    // in force: each step is taken back out of the rings.
    float* a = Anneau(kAnneauScie, v);
    float* b = Anneau(kAnneauCarre, v);
    int64_t* e = AnneauPositions(v);
    for (long r = 0; r < recul; ++r)
    {
        s.phase = static_cast<float>(s.phase + s.k);
        s.position -= P_;
        w = (w - 1) & masque_;
        if (s.anneauScie)
            a[w] = static_cast<float>(a[w] - s.phase);
        if (s.anneauPositions)
            e[w] = s.position;
        if (s.anneauCarre)
            b[w] -= s.niveauCarre;
    }
}

void COscillateur::AppliqueChangements(EtatVoie& s)
{
    // A new width waits for the cycle's start; a new pitch is taken at any jump.
    if (s.premierSegment && s.largeurChangee)
    {
        s.largeurAppliquee = s.largeurLissee;
        s.largeurChangee = s.frequenceChangee = false;
        s.periode = 1.0 / s.frequence;
        CalculParametres(s);
    }
    if (s.frequenceChangee)
    {
        s.frequenceChangee = false;
        s.periode = 1.0 / s.frequence;
        CalculParametres(s);
    }
}

void COscillateur::AjouteEscalier(long v, EtatVoie& s, long w)
{
    if (s.anneauScie)
        Anneau(kAnneauScie, v)[w] += static_cast<float>(s.phase);
    if (s.anneauCarre)
        Anneau(kAnneauCarre, v)[w] += s.niveauCarre;
    if (s.anneauPositions)
        AnneauPositions(v)[w] = s.position;
}

void COscillateur::PasTriangleBas(long v, EtatVoie& s, long w)
{
    s.triBas = s.premierSegment ? s.triBas + s.penteTri : s.phase;
    Anneau(kAnneauTriangle, v)[w] = static_cast<float>(s.triBas);
}

void COscillateur::PasSinus(long v, EtatVoie& s, long w)
{
    s.phaseSinus += s.pasSinus;
    const double taille = static_cast<double>(tailleSinus_);
    if (s.phaseSinus > taille - 1.0)
        s.phaseSinus -= taille * std::ceil((s.phaseSinus - (taille - 1.0)) / taille);
    Anneau(kAnneauSinus, v)[w] = LitTableIndex(sinus_, tailleSinus_ + 1, s.phaseSinus);
}

void COscillateur::PlaceSaut(long v, EtatVoie& s, long w, const Saut& saut)
{
    float hauteur = saut.hauteurScie;
    double hauteurCarre = saut.hauteurCarre;
    if (gammeBasse_ == 0)
    {
        hauteur = Test1(hauteur, s);
        hauteurCarre = Test1(static_cast<float>(hauteurCarre), s);
    }
    s.dernierSaut = w;
    s.position -= saut.decalagePosition;
    const int64_t j = s.position + saut.decalageTable;
    const float* t = creneau_->valeurs.data();
    float* a = Anneau(kAnneauScie, v);
    float* b = Anneau(kAnneauCarre, v);

    // Head: the step's rise before this sample, one ring place back per P points.
    const int64_t debutTete = std::min<int64_t>(j - P_, T_ - 1);
    const int64_t debutQueue = std::max<int64_t>(j, 0);
    // A zero-height jump (the width point of a plain saw) adds nothing.
    if (s.anneauScie && hauteur != 0.0f)
    {
        for (int64_t index = debutTete, p = w - 1; index > 0; index -= P_, --p)
            a[p & masque_] += static_cast<float>(t[index] * static_cast<double>(hauteur));
        // Tail: the step's remainder from this sample on, less the naive jump
        // that the phase and level take below.
        for (int64_t index = debutQueue, p = w; index < T_; index += P_, ++p)
            a[p & masque_] += static_cast<float>(t[index] * static_cast<double>(hauteur) - hauteur);
    }
    if (s.anneauCarre)
    {
        for (int64_t index = debutTete, p = w - 1; index > 0; index -= P_, --p)
            b[p & masque_] += static_cast<float>(t[index] * hauteurCarre);
        for (int64_t index = debutQueue, p = w; index < T_; index += P_, ++p)
            b[p & masque_] += static_cast<float>(t[index] * hauteurCarre - hauteurCarre);
    }
    // The jitter shapes the step only: the phase and the level rise by the
    // exact heights, so every cycle keeps its length and the pitch stays true.
    s.phase += saut.hauteurScie;
    s.niveauCarre = static_cast<float>(s.niveauCarre + saut.hauteurCarre);
    s.attente = 0;
}

// ---------------------------------------------------------------------------
// Output stage

void COscillateur::SortieEch(long v)
{
    const EtatVoie& s = voies_[v];
    if (Pris(kSortieCarre, v))
        SortieEchCarre(v);
    if (Pris(kSortieScie, v))
        SortieEchScie(v);
    if (s.sinus)
        SortieEchSinus(v);
    if (s.triangle)
        SortieEchTriangle(v);
    if (Pris(kSortieSynchro, v))
        SortieSynchro(v);
    if (Pris(kSortieTrigger, v))
        SortieOutTrigg(v);
    if (s.escalier)
    {
        // Rings A and B are accumulated into; clear them behind the reader
        // whenever the generator wrote them.
        if (s.anneauScie)
            EffaceAnneau(Anneau(kAnneauScie, v), lecture_ - avance_);
        if (s.anneauCarre)
            MiseAZeroFifoCarre(v);
    }
}

void COscillateur::SortieEchCarre(long v)
{
    sorties_.DeplaceHistorique(kIndexCarre, v);
    float* out = sorties_.Buffer(kIndexCarre, v)->adrEch;
    LitAnneau(Anneau(kAnneauCarre, v), lecture_, out);
}

void COscillateur::SortieEchScie(long v)
{
    sorties_.DeplaceHistorique(kIndexScie, v);
    float* out = sorties_.Buffer(kIndexScie, v)->adrEch;
    LitAnneau(Anneau(kAnneauScie, v), lecture_, out);
}

void COscillateur::SortieEchSinus(long v)
{
    sorties_.DeplaceHistorique(kIndexSinus, v);
    float* out = sorties_.Buffer(kIndexSinus, v)->adrEch;
    float* d = Anneau(kAnneauSinus, v);
    for (long i = 0; i < kNbrEchSynthese; ++i)
    {
        out[i] = d[(lecture_ + i) & masque_];
        d[(lecture_ - avance_ + i) & masque_] = 0.0f;
    }
}

void COscillateur::SortieEchTriangle(long v)
{
    EtatVoie& s = voies_[v];
    sorties_.DeplaceHistorique(kIndexTriangle, v);
    float* out = sorties_.Buffer(kIndexTriangle, v)->adrEch;
    if (gammeBasse_ == 0)
    {
        const float* b = Anneau(kAnneauCarre, v);
        for (long i = 0; i < kNbrEchSynthese; ++i)
        {
            const double x = b[(lecture_ + i) & masque_] * s.gainTri;
            s.etatTri = x - (x - s.etatTri) * s.poleTri;
            s.etatDc = s.etatDc * s.poleDc + (1.0 - s.poleDc) * s.etatTri;
            out[i] = static_cast<float>(s.etatTri - s.etatDc);
            if (std::fabs(s.gainTri - s.gainTriCible) > kGainAtteint)
                s.gainTri -= (s.gainTri - s.gainTriCible) * c03_;
            else
                s.gainTri = s.gainTriCible;
        }
        // Both states settle on the pulse's level, never decaying towards
        // zero while the voice runs; this keeps them out of the subnormal
        // range whatever the input does.
        if (std::fabs(s.etatTri) < 1e-25)
            s.etatTri = 0.0;
        if (std::fabs(s.etatDc) < 1e-25)
            s.etatDc = 0.0;
    }
    else
    {
        float* c = Anneau(kAnneauTriangle, v);
        for (long i = 0; i < kNbrEchSynthese; ++i)
        {
            const float x = c[(lecture_ + i) & masque_];
            if (std::fabs(s.gainTri - 1.0) > kGainAtteint)
            {
                out[i] = static_cast<float>(x * s.gainTri);
                s.gainTri -= (s.gainTri - 1.0) * c2_;
            }
            else
            {
                out[i] = x;
                s.gainTri = 1.0;
            }
            c[(lecture_ - avance_ + i) & masque_] = 0.0f;
        }
    }
}

void COscillateur::SortieSynchro(long v)
{
    const EtatVoie& s = voies_[v];
    BufferAudio* buf = sorties_.Buffer(kIndexSynchro, v);
    buf->frequence = s.frequence;
    buf->periode = 1.0f / s.frequence;
    sorties_.DeplaceHistorique(kIndexSynchro, v);
    const int64_t* e = AnneauPositions(v);
    for (long i = 0; i < kNbrEchSynthese; ++i)
        buf->adrFlux[i] = e[(lecture_ + i) & masque_];
}

void COscillateur::SortieOutTrigg(long v)
{
    sorties_.DeplaceHistorique(kIndexTrigger, v);
    int64_t haut = 0;
    if (fmLente_)
    {
        const float* b = Anneau(kAnneauCarre, v);
        for (long i = 0; i < kNbrEchSynthese && haut == 0; ++i)
            haut = b[(lecture_ + i) & masque_] > 0.0f ? 1 : 0;
    }
    sorties_.Buffer(kIndexTrigger, v)->adrFlux[kMotGate] = haut;
}

void COscillateur::MiseAZeroFifoCarre(long v)
{
    EffaceAnneau(Anneau(kAnneauCarre, v), lecture_ - avance_);
}

void COscillateur::LitAnneau(const float* anneau, long debut, float* out) const
{
    // The block's places in the ring: at most two runs, before and after the wrap.
    debut &= masque_;
    const long premiers = std::min(kNbrEchSynthese, tailleAnneau_ - debut);
    std::copy(anneau + debut, anneau + debut + premiers, out);
    std::copy(anneau, anneau + (kNbrEchSynthese - premiers), out + premiers);
}

void COscillateur::EffaceAnneau(float* anneau, long debut) const
{
    debut &= masque_;
    const long premiers = std::min(kNbrEchSynthese, tailleAnneau_ - debut);
    std::fill(anneau + debut, anneau + debut + premiers, 0.0f);
    std::fill(anneau, anneau + (kNbrEchSynthese - premiers), 0.0f);
}
