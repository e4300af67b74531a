#include "SortiesModule.h"

#include <algorithm>
#include <cstring>
#include <new>

void SortiesModule::Init(const std::vector<Port>& ports, long nbrEchGarde, long nbrEchSynthese)
{
    Fin();
    ports_ = ports;
    garde_ = nbrEchGarde;
    synthese_ = nbrEchSynthese;
    const long longueur = garde_ + synthese_;
    const size_t nbrBuffers = ports_.size() * kNbrVoiesMax;

    long portsFlottants = 0;
    for (const Port& p : ports_)
        portsFlottants += p.typeFlux == kFluxFlottant ? 1 : 0;
    const long portsFlux = NbrPorts() - portsFlottants;
    const auto flottants = static_cast<std::size_t>(portsFlottants * kNbrVoiesMax * longueur);
    const auto mots = static_cast<std::size_t>(portsFlux * kNbrVoiesMax * longueur);
    // The samples are only reserved: the engine commits the slots its voice
    // count reaches (InscritVoies). The streams are few and start at their
    // empty value, which a fresh page does not hold, so they are all
    // committed and filled here.
    if (!echantillons_.Reserve(flottants) || !flux_.ReserveEngagee(mots, mots))
    {
        Fin();
        throw std::bad_alloc();
    }
    pasFlottants_ = portsFlottants * longueur;

    buffers_.assign(nbrBuffers, BufferAudio{});
    compteVoie_.assign(nbrBuffers, 0);
    comptePort_.assign(ports_.size(), 0);
    for (long voie = 0; voie < kNbrVoiesMax; ++voie)
    {
        // Slot by slot, all the ports of one voice together, so that the
        // first n voices are one run of memory.
        float* ech = echantillons_.Donnees() + voie * pasFlottants_;
        int64_t* flux = flux_.Donnees() + voie * portsFlux * longueur;
        for (long port = 0; port < NbrPorts(); ++port)
        {
            BufferAudio& b = buffers_[Index(port, voie)];
            const Port& p = ports_[static_cast<size_t>(port)];
            b.lente = p.lente;
            b.sourceCommune = p.sourceCommune;
            b.typeFlux = p.typeFlux;
            b.nbrEchGarde = garde_;
            b.nbrEchSynthese = synthese_;
            if (b.typeFlux == kFluxFlottant)
            {
                b.adrEch = ech + garde_;
                ech += longueur;
            }
            else
            {
                b.adrFlux = flux + garde_;
                flux += longueur;
                if (b.typeFlux == kFluxSynchro)
                    std::fill(flux - longueur, flux, int64_t{kFluxVide});
            }
        }
    }
    utilisateurs_ = 0;
    effacementEnAttente_ = false;
}

void SortiesModule::InscritVoies(EngagementVoies& engagement) const
{
    if (echantillons_)
        engagement.Inscrit(echantillons_.Donnees(), static_cast<std::size_t>(pasFlottants_) * sizeof(float));
}

void SortiesModule::Fin()
{
    echantillons_.Libere();
    flux_.Libere();
    buffers_.clear();
    compteVoie_.clear();
    comptePort_.clear();
    ports_.clear();
    pasFlottants_ = 0;
    utilisateurs_ = 0;
}

BufferAudio* SortiesModule::Prend(long port, long voie)
{
    ++compteVoie_[Index(port, voie)];
    ++comptePort_[port];
    ++utilisateurs_;
    effacementEnAttente_ = true;
    return Buffer(port, voie);
}

void SortiesModule::Libere(long port, long voie)
{
    long& compte = compteVoie_[Index(port, voie)];
    if (compte > 0)
    {
        --compte;
        --comptePort_[port];
    }
    if (utilisateurs_ > 0)
        --utilisateurs_;
}

bool SortiesModule::EffaceSiEteint(long nbrVoies)
{
    if (OnOff())
        return false;
    if (effacementEnAttente_)
    {
        effacementEnAttente_ = false;
        for (long port = 0; port < NbrPorts(); ++port)
            for (long voie = 0; voie < nbrVoies; ++voie)
                Efface(port, voie);
    }
    return true;
}

void SortiesModule::DeplaceHistorique(long port, long voie)
{
    BufferAudio& b = buffers_[Index(port, voie)];
    if (b.adrEch != nullptr)
        std::memmove(b.adrEch - garde_, b.adrEch + synthese_ - garde_, garde_ * sizeof(float));
    else
        std::memmove(b.adrFlux - garde_, b.adrFlux + synthese_ - garde_, garde_ * sizeof(int64_t));
}

void SortiesModule::Efface(long port, long voie)
{
    BufferAudio& b = buffers_[Index(port, voie)];
    const long longueur = garde_ + synthese_;
    if (b.adrEch != nullptr)
        std::fill(b.adrEch - garde_, b.adrEch - garde_ + longueur, 0.0f);
    else
        std::fill(b.adrFlux - garde_, b.adrFlux - garde_ + longueur,
                  int64_t{b.typeFlux == kFluxSynchro ? kFluxVide : 0});
}
