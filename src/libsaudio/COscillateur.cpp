// The oscillator's set-up (tables, rings, work buffers and ports), its rate
// changes, and the plugging of its inputs and outputs.
#include "COscillateur.h"

#include <algorithm>
#include <cmath>

#include "ConstantesOscillateur.h"
#include "TablesPartagees.h"

using namespace ConstantesOscillateur;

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
    // Each coefficient is 1 - exp(-1/n) for a one-pole smoother with a time constant of n samples,
    // here 0.3, 1 and 2 ms. At 44100 Hz, c1_ = 1 - exp(-1/44.1) ≈ 0.0224: the share of the
    // remaining distance that GestionNote's width glide covers per call.
    c03_ = 1.0 - std::exp(-1.0 / (0.3 * echParMs));
    c1_ = 1.0 - std::exp(-1.0 / echParMs);
    c2_ = 1.0 - std::exp(-1.0 / (2.0 * echParMs));
    // Must run before the next line, which multiplies by the P_ of the table chosen here.
    CalculDiscontinuite();
    produitEchP_ = frequenceEch_ * static_cast<double>(P_);
}

void COscillateur::CalculDiscontinuite()
{
    // The table depends on the rate only: P_ is its points per sample, T_ its length in points and
    // S_ the samples it covers. S4_ = S_ / 4 is how far a step's head reaches back, and it sets
    // the guard in CalculGeometrie.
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
    // Sets S_, which CalculGeometrie needs, so it must come first; InitTravail and InitSorties in
    // turn use garde_.
    ConstantesFrequence(static_cast<double>(sampleRate));
    nbrVoies_ = std::clamp(record->nbrVoies, 1L, kNbrVoiesMax);
    CalculGeometrie();
    ChoisitTables(*record);
    InitTravail();
    InitSorties();
    // On failure everything is released again and Init returns 1; otherwise it returns 0.
    if (!ReserveAnneaux())
    {
        Fin();
        return 1;
    }
    EtatInitial(number);
    return 0;
}

void COscillateur::CalculGeometrie()
{
    // The guard is S4_ + 1 samples kept before sample 0 of a block, and the lead is two guards
    // plus S_. E.g. with S_ = 8: garde_ = 3, avance_ = 14, and 17 places decide the ring size. It
    // is computed only here, so ChgtFreq keeps this geometry.
    garde_ = S4_ + 1;
    avance_ = 2 * garde_ + S_;
    tailleAnneau_ = (garde_ + avance_ <= kTailleAnneauPetit) ? kTailleAnneauPetit : kTailleAnneauGrand;
    // Ring indices wrap with & masque_, which relies on both ring sizes being powers of two.
    masque_ = tailleAnneau_ - 1;
    lecture_ = 0;
}

void COscillateur::ChoisitTables(const ParamOscillateur& record)
{
    // A lent table is used in place, not copied; otherwise one is built and owned here, and sinus_
    // points into it.
    if (record.tableSinus != nullptr && record.tailleSinus > 0)
    {
        sinus_ = record.tableSinus;
        tailleSinus_ = record.tailleSinus;
    }
    else
    {
        sinusPropre_ = TablesPartagees::ConstruitSinus();
        sinus_ = sinusPropre_.data();
        tailleSinus_ = TablesPartagees::kTailleSinus;
    }
    if (record.tablePuissance16 != nullptr && record.taillePuissance16 > 1)
    {
        puissance16_ = {record.taillePuissance16, record.tablePuissance16, record.minPuissance16,
                        record.maxPuissance16};
    }
    else
    {
        puissance16Propre_ = TablesPartagees::ConstruitPuissance(16.0);
        puissance16_ = {static_cast<long>(puissance16Propre_.size()), puissance16Propre_.data(),
                        TablesPartagees::kPuissanceMin, TablesPartagees::kPuissanceMax};
    }
}

void COscillateur::InitTravail()
{
    const long longueur = garde_ + kNbrEchSynthese;
    // One zeroed allocation holds three buffers of garde_ + kNbrEchSynthese floats each. Every
    // pointer is set past its own guard, so indices from -garde_ to kNbrEchSynthese - 1 stay
    // inside and the buffers do not overlap.
    travail_.reset(new float[3 * longueur]());
    expo_ = travail_.get() + garde_;
    lineaire_ = expo_ + longueur;
    pwm_ = lineaire_ + longueur;
    expoEcrit_ = lineaireEcrit_ = pwmEcrit_ = false;
    // Until a step reads its FM per sample, GestionNote takes only index 0.
    fmLente_ = true;
}

void COscillateur::InitSorties()
{
    sorties_.Init({{kFluxFlottant, 0, 0},
                   {kFluxFlottant, 0, 0},
                   {kFluxFlottant, 0, 0},
                   {kFluxFlottant, 0, 0},
                   {kFluxSynchro, 0, 0},
                   {kFluxTrigger, 0, 0}},
                  garde_, kNbrEchSynthese);
    // Set on every voice slot, not only on those below the count, so a voice added later finds
    // them already set.
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        for (long port : {kIndexSynchro, kIndexTrigger})
        {
            sorties_.Buffer(port, v)->frequence = 10.0f;
            sorties_.Buffer(port, v)->periode = 0.1f;
        }
    }
}

bool COscillateur::ReserveAnneaux()
{
    // Sized for every voice slot: four float rings per slot, plus one ring of int64 positions. A
    // failed reservation makes Init fail.
    const auto nbrAnneaux = static_cast<std::size_t>(kNbrVoiesMax * kAnneauxParVoie * tailleAnneau_);
    const auto nbrPositions = static_cast<std::size_t>(kNbrVoiesMax * tailleAnneau_);
    // Only reserved: the engine commits the rings of the voices its count
    // reaches. The positions ring is filled with the empty value by a voice
    // when its sync output is first taken, before anything reads it.
    return anneaux_.Reserve(nbrAnneaux) && anneauE_.Reserve(nbrPositions);
}

void COscillateur::InscritVoies(EngagementVoies& engagement) const
{
    sorties_.InscritVoies(engagement);
    const auto taille = static_cast<std::size_t>(tailleAnneau_);
    if (anneaux_)
        engagement.Inscrit(anneaux_.Donnees(), kAnneauxParVoie * taille * sizeof(float));
    if (anneauE_)
        engagement.Inscrit(anneauE_.Donnees(), taille * sizeof(int64_t));
}

void COscillateur::EtatInitial(long number)
{
    for (EtatVoie& s : voies_)
    {
        s = EtatVoie{};
        // All three widths start equal, so a fresh voice has no width glide and no width change
        // pending.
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
    // The seeds scale with number, so oscillators with different numbers run different chaotic
    // sequences.
    generateurPhase_ = kGrainePhase * number;
    generateurSaut_ = kGraineSaut * number;
    generateurDerive_ = kGraineDerive * number;
    derive_ = 0.0;
    gammeBasse_ = 0;
    toutesVoies_ = false;
}

void COscillateur::Fin()
{
    sorties_.Fin();
    anneaux_.Libere();
    anneauE_.Libere();
    travail_.reset();
    expo_ = lineaire_ = pwm_ = nullptr;
    // Each vector is assigned an empty one rather than cleared, so its storage is released too.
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

BufferAudio* COscillateur::GetAdrOutput(long port, long voie)
{
    const long index = IndexSortie(port);
    // Also refuses when sorties_ does not hold all kNbrSorties ports.
    if (index < 0 || sorties_.NbrPorts() != kNbrSorties)
        return nullptr;
    // The voice is bounded against kNbrVoiesMax, not the current count, so a slot above the count
    // can be taken.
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
    // Ports 9..16 map to entrees_[0..7]; e.g. kEntreePwm1 (14) uses entrees_[5].
    entrees_[port - kEntreeFm1].Branche(source, v);
}

void COscillateur::LibereAdrInput(long port, long voie)
{
    if (port < kEntreeFm1 || port > kEntreeSynchro)
        return;
    entrees_[port - kEntreeFm1].Debranche(BorneVoie(voie, kNbrVoiesMax));
}
