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

    long nbrFlottants = 0;
    long nbrFlux = 0;
    for (const Port& p : ports_)
        (p.typeFlux == kFluxFlottant ? nbrFlottants : nbrFlux) += kNbrVoiesMax;
    const auto flottants = static_cast<std::size_t>(nbrFlottants * longueur);
    const auto mots = static_cast<std::size_t>(nbrFlux * longueur);
    if (!echantillons_.ReserveEngagee(flottants, flottants) || !flux_.ReserveEngagee(mots, mots))
    {
        Fin();
        throw std::bad_alloc();
    }

    buffers_.assign(nbrBuffers, BufferAudio{});
    compteVoie_.assign(nbrBuffers, 0);
    comptePort_.assign(ports_.size(), 0);
    float* ech = echantillons_.Donnees();
    int64_t* flux = flux_.Donnees();
    for (size_t port = 0; port < ports_.size(); ++port)
    {
        for (long voie = 0; voie < kNbrVoiesMax; ++voie)
        {
            BufferAudio& b = buffers_[Index(static_cast<long>(port), voie)];
            b.lente = ports_[port].lente;
            b.sourceCommune = ports_[port].sourceCommune;
            b.typeFlux = ports_[port].typeFlux;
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

void SortiesModule::Fin()
{
    echantillons_.Libere();
    flux_.Libere();
    buffers_.clear();
    compteVoie_.clear();
    comptePort_.clear();
    ports_.clear();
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
