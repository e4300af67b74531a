#include "CDualTriggDelai.h"

#include <algorithm>

#include "GeometrieModule.h"

namespace
{
constexpr long kMotSommaire = 1;  // voice 0 only: some voice's output gate is high
constexpr long kMotRelais = 3;    // passed from the input record while its gate is low
constexpr float kDelaiMax = 1e9f;  // blocks; far beyond the parameter range, keeps the conversion defined

// Delays count whole blocks, truncated toward zero. A negative or undefined
// value counts as none, and a huge one is capped so the conversion stays defined.
long EnBlocs(float delai)
{
    if (!(delai > 0.0f))
        return 0;
    return static_cast<long>(std::min(delai, kDelaiMax));
}
}  // namespace

long CDualTriggDelai::Init(ParamDualTriggDelai* param, long code, long sampleRate)
{
    const GeometrieModule geometrie = GeometrieModule::DuRecord(param, code == kCodeNbrVoies);
    nbrVoies_ = geometrie.nbrVoies;
    sorties_.Init({{kFluxTrigger, 0, 0}, {kFluxTrigger, 0, 0}}, geometrie.nbrEchGarde, geometrie.nbrEchSynthese);
    entree1_.DebrancheTout();
    entree2_.DebrancheTout();
    std::fill(std::begin(compteur1_), std::end(compteur1_), 0L);
    std::fill(std::begin(compteur2_), std::end(compteur2_), 0L);
    frequenceEch_ = static_cast<float>(sampleRate);
    delai1_ = delai2_ = 0.0f;
    blocs1_ = blocs2_ = 0;
    mode_ = kModeIndependant;
    utilisateurs_ = 0;
    onOff_ = effacementEnAttente_ = false;
    return 0;
}

void CDualTriggDelai::Fin()
{
    sorties_.Fin();
    entree1_.DebrancheTout();
    entree2_.DebrancheTout();
    onOff_ = false;
}

long CDualTriggDelai::Parametrage(ParamDualTriggDelai* param, long code)
{
    if (param == nullptr)
        return 0;
    if (code == kCodeNbrVoies)
    {
        nbrVoies_ = BorneNbrVoies(param->nbrVoies);
    }
    else if (code == kCodeReglages)
    {
        delai1_ = param->delai1;
        delai2_ = param->delai2;
        blocs1_ = EnBlocs(delai1_);
        blocs2_ = EnBlocs(delai2_);
        mode_ = param->mode;
    }
    return 0;
}

EntreeModule* CDualTriggDelai::Entree(long port)
{
    if (port == kEntree1)
        return &entree1_;
    if (port == kEntree2)
        return &entree2_;
    return nullptr;
}

BufferAudio* CDualTriggDelai::GetAdrOutput(long port, long voie)
{
    if ((port != kSortie1 && port != kSortie2) || sorties_.NbrPorts() == 0)
        return nullptr;
    ++utilisateurs_;
    onOff_ = effacementEnAttente_ = true;
    return sorties_.Buffer(port - kSortie1, BorneVoie(voie, kNbrVoiesMax));
}

void CDualTriggDelai::LibereAdrOutput(long /*port*/)
{
    if (utilisateurs_ <= 1)
        onOff_ = false;
    if (utilisateurs_ > 0)
        --utilisateurs_;
}

void CDualTriggDelai::SetAdrBufferTriggInput(long port, BufferAudio* source, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Branche(source, BorneVoie(voie, kNbrVoiesMax));
}

void CDualTriggDelai::LibereAdrTrigg(long port, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Debranche(BorneVoie(voie, kNbrVoiesMax));
}

// One channel of one voice: a low input resets the count and relays word 3; a
// high one fires once the count (taken before it moves) has reached the
// delay. `compte` false holds the count still and the output low.
bool CDualTriggDelai::Canal(const BufferAudio* entree, int64_t* sortie, long& compteur, long delai,
                            bool compte) const
{
    if (entree == nullptr || entree->typeFlux != kFluxTrigger)
        return false;
    if (entree->adrFlux[kMotGate] == 0)
    {
        compteur = 0;
        sortie[kMotRelais] = entree->adrFlux[kMotRelais];
        return false;
    }
    if (!compte)
        return false;
    const bool declenche = compteur >= delai;
    ++compteur;
    if (declenche)
        sortie[kMotGate] = 1;
    return declenche;
}

void CDualTriggDelai::GestionDualTriggDelai()
{
    if (sorties_.NbrPorts() == 0)
        return;
    if (!onOff_)
    {
        std::fill(std::begin(compteur1_), std::end(compteur1_), 0L);
        std::fill(std::begin(compteur2_), std::end(compteur2_), 0L);
        if (effacementEnAttente_)
        {
            effacementEnAttente_ = false;
            for (long v = 0; v < nbrVoies_; ++v)
            {
                sorties_.Efface(0, v);
                sorties_.Efface(1, v);
            }
        }
        return;
    }

    bool gate1 = false, gate2 = false;
    for (long v = 0; v < nbrVoies_; ++v)
    {
        int64_t* sortie1 = sorties_.Buffer(0, v)->adrFlux;
        int64_t* sortie2 = sorties_.Buffer(1, v)->adrFlux;
        const BufferAudio* e1 = entree1_.Lit(v);
        sortie1[kMotGate] = 0;
        gate1 |= Canal(e1, sortie1, compteur1_[v], blocs1_, true);
        switch (mode_)
        {
        case kModeIndependant:
            sortie2[kMotGate] = 0;
            gate2 |= Canal(entree2_.Lit(v), sortie2, compteur2_[v], blocs2_, true);
            break;
        case kModeParallele:
            sortie2[kMotGate] = 0;
            gate2 |= Canal(e1, sortie2, compteur2_[v], blocs2_, true);
            break;
        case kModeChaine:
            sortie2[kMotGate] = 0;
            gate2 |= Canal(e1, sortie2, compteur2_[v], blocs2_, compteur1_[v] > blocs1_);
            break;
        default:
            break;
        }
    }
    sorties_.Buffer(0, 0)->adrFlux[kMotSommaire] = gate1 ? 1 : 0;
    sorties_.Buffer(1, 0)->adrFlux[kMotSommaire] = gate2 ? 1 : 0;
}
