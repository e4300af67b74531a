// The oscillator's generator: the block loop, pitch and width handling,
// the cycle parameters and the jumps it places in the rings.
#include "COscillateur.h"

#include <algorithm>
#include <cmath>

#include "COscillateurPas.h"
#include "ConstantesOscillateur.h"

using namespace ConstantesOscillateur;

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
