/*
 * Sets up and runs a module's per-voice output buffers. Init reserves one run of memory per stream
 * kind (floats, triggers, sync positions), lays each run out slot by slot with every port of a
 * voice together, and points each BufferAudio past its guard. Prend and Libere count users per
 * buffer, per port and for the whole module, and the module is on while any user remains.
 * EffaceSiEteint clears the buffers once after the last user leaves. Init must run before any
 * other call.
 */
#include "SortiesModule.h"

#include <algorithm>
#include <cstring>
#include <new>

void SortiesModule::Init(const std::vector<Port>& ports, long nbrEchGarde, long nbrEchSynthese)
{
    // Releases any earlier reservations and counts, so a second Init starts from nothing.
    Fin();
    ports_ = ports;
    garde_ = nbrEchGarde;
    synthese_ = nbrEchSynthese;
    const size_t nbrBuffers = ports_.size() * kNbrVoiesMax;

    const long longueur = garde_ + synthese_;
    // This is the stride of one voice slot: two float ports with guard 12 and block 44 give 2 * 56
    // = 112 floats per slot.
    pasFlottants_ = PortsDeType(kFluxFlottant) * longueur;
    pasTriggers_ = PortsDeType(kFluxTrigger) * longueur;
    const long pasSynchro = PortsDeType(kFluxSynchro) * longueur;
    const auto slots = static_cast<std::size_t>(kNbrVoiesMax);
    // Samples and triggers start at 0, as fresh pages read: they are only
    // reserved, and the engine commits the slots its voice count reaches
    // (InscritVoies). The sync streams start at their empty value, which a
    // fresh page does not hold; they are few, and committed and filled here.
    if (!echantillons_.Reserve(slots * pasFlottants_) || !triggers_.Reserve(slots * pasTriggers_) ||
        !synchro_.ReserveEngagee(slots * pasSynchro, slots * pasSynchro))
    {
        // Gives back whichever reservations did succeed before reporting the failure.
        Fin();
        throw std::bad_alloc();
    }
    std::fill(synchro_.Donnees(), synchro_.Donnees() + synchro_.Taille(), int64_t{kFluxVide});

    buffers_.assign(nbrBuffers, BufferAudio{});
    compteVoie_.assign(nbrBuffers, 0);
    comptePort_.assign(ports_.size(), 0);
    for (long voie = 0; voie < kNbrVoiesMax; ++voie)
    {
        // Slot by slot, all the ports of one voice together, so that the
        // first n voices are one run of memory.
        float* ech = echantillons_.Donnees() + voie * pasFlottants_;
        int64_t* trigger = triggers_.Donnees() + voie * pasTriggers_;
        int64_t* synchro = synchro_.Donnees() + voie * pasSynchro;
        for (long port = 0; port < NbrPorts(); ++port)
        {
            BufferAudio& b = buffers_[Index(port, voie)];
            const Port& p = ports_[static_cast<size_t>(port)];
            b.lente = p.lente;
            b.sourceCommune = p.sourceCommune;
            b.typeFlux = p.typeFlux;
            b.nbrEchGarde = garde_;
            b.nbrEchSynthese = synthese_;
            // Each port takes the next longueur elements of its kind's run, and the pointer sits
            // past the guard, so indices -garde_ .. -1 hold history.
            if (b.typeFlux == kFluxFlottant)
                b.adrEch = Avance(ech, longueur) + garde_;
            else if (b.typeFlux == kFluxTrigger)
                b.adrFlux = Avance(trigger, longueur) + garde_;
            else
                b.adrFlux = Avance(synchro, longueur) + garde_;
        }
    }
    utilisateurs_ = 0;
    // New buffers already read as empty, so no clear is due yet.
    effacementEnAttente_ = false;
}

long SortiesModule::PortsDeType(long typeFlux) const
{
    return static_cast<long>(
        std::count_if(ports_.begin(), ports_.end(), [typeFlux](const Port& p) { return p.typeFlux == typeFlux; }));
}

void SortiesModule::InscritVoies(EngagementVoies& engagement) const
{
    if (echantillons_)
        engagement.Inscrit(echantillons_.Donnees(), static_cast<std::size_t>(pasFlottants_) * sizeof(float));
    if (triggers_)
        engagement.Inscrit(triggers_.Donnees(), static_cast<std::size_t>(pasTriggers_) * sizeof(int64_t));
}

void SortiesModule::Fin()
{
    echantillons_.Libere();
    triggers_.Libere();
    synchro_.Libere();
    buffers_.clear();
    compteVoie_.clear();
    comptePort_.clear();
    ports_.clear();
    pasFlottants_ = 0;
    pasTriggers_ = 0;
    utilisateurs_ = 0;
}

BufferAudio* SortiesModule::Prend(long port, long voie)
{
    ++compteVoie_[Index(port, voie)];
    ++comptePort_[port];
    ++utilisateurs_;
    // Arms the one clear that EffaceSiEteint makes once the module is off again.
    effacementEnAttente_ = true;
    return Buffer(port, voie);
}

void SortiesModule::Libere(long port, long voie)
{
    long& compte = compteVoie_[Index(port, voie)];
    // The voice and port counts drop only together and only from above zero; the module total is
    // held at zero separately.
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
        // Cleared once: later off blocks skip this until Prend arms it again.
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
    // With guard 12 and block 44, elements 32..43 move to -12..-1. Buffers without adrEch are
    // trigger or sync streams and move int64 values.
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
