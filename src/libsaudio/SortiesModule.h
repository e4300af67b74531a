#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "BufferAudio.h"
#include "EngagementVoies.h"
#include "ReservePages.h"
#include "Voie.h"

// The output ports of a per-voice module: one BufferAudio per port and voice
// slot, the storage behind them, and the use counting that switches the module
// on and off. Ports are numbered 0..n-1 here; each module maps its own port
// numbers onto them.
class SortiesModule
{
public:
    struct Port
    {
        long typeFlux = kFluxFlottant;  // float, sync stream or trigger
        long lente = 0;                 // initial block-rate flag of every slot
        long sourceCommune = 0;         // initial shared-source flag of every slot
    };

    // Reserves, zeroed, guard + block elements for every port and all 32
    // slots; the sync streams are committed now, the samples and triggers
    // when an engine engages their slots (InscritVoies) or, for a module
    // used alone, when first written. Throws std::bad_alloc, as an
    // allocation would, when the system refuses the memory.
    void Init(const std::vector<Port>& ports, long nbrEchGarde, long nbrEchSynthese);
    // Lists the sample and trigger slots with the engine's per-voice memory.
    void InscritVoies(EngagementVoies& engagement) const;
    // Commits the triggers of all 32 slots now, for an owner that writes
    // them in every slot whatever the voice count.
    void EngageTriggers() { triggers_.Engage(triggers_.Taille()); }
    // Frees everything; safe to call twice.
    void Fin();

    long NbrPorts() const { return static_cast<long>(ports_.size()); }
    long NbrEchGarde() const { return garde_; }
    long NbrEchSynthese() const { return synthese_; }

    BufferAudio* Buffer(long port, long voie) { return &buffers_[Index(port, voie)]; }
    const BufferAudio* Buffer(long port, long voie) const { return &buffers_[Index(port, voie)]; }

    // GetAdrOutput: one more user of the port, voice and module; switches on.
    BufferAudio* Prend(long port, long voie);
    // LibereAdrOutput: one user fewer, never below zero.
    void Libere(long port, long voie);

    bool OnOff() const { return utilisateurs_ > 0; }
    bool Pris(long port, long voie) const { return compteVoie_[Index(port, voie)] > 0; }
    bool PortPris(long port) const { return comptePort_[port] > 0; }
    long Utilisateurs() const { return utilisateurs_; }

    // Step 1 of every block: while the module is off, the first block after the
    // last user went clears every buffer of slots 0..nbrVoies-1 once, guard
    // included. Returns true when the module is off (the block must stop).
    bool EffaceSiEteint(long nbrVoies);

    // Moves the last guard samples of the previous block in front of sample 0.
    void DeplaceHistorique(long port, long voie);
    // Zeroes one buffer (sync streams: their empty value), guard included.
    void Efface(long port, long voie);

private:
    long Index(long port, long voie) const { return port * kNbrVoiesMax + voie; }
    long PortsDeType(long typeFlux) const;
    // The buffer at p, then p moved past it.
    template <typename T>
    static T* Avance(T*& p, long longueur)
    {
        T* debut = p;
        p += longueur;
        return debut;
    }

    std::vector<Port> ports_;
    std::vector<BufferAudio> buffers_;
    std::vector<long> compteVoie_;
    std::vector<long> comptePort_;
    ReservePages<float> echantillons_;  // float ports, slot by slot
    ReservePages<int64_t> triggers_;    // trigger streams, slot by slot
    ReservePages<int64_t> synchro_;     // sync-position streams, slot by slot
    long garde_ = 0;
    long synthese_ = 0;
    long pasFlottants_ = 0;  // floats of one voice slot: every float port's buffer
    long pasTriggers_ = 0;   // trigger values of one voice slot
    long utilisateurs_ = 0;
    bool effacementEnAttente_ = false;
};
