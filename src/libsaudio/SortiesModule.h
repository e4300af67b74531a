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
    // slots; the sync and trigger streams are committed now, the samples
    // when an engine engages their slots (InscritVoies) or, for a module
    // used alone, when first written. Throws std::bad_alloc, as an
    // allocation would, when the system refuses the memory.
    void Init(const std::vector<Port>& ports, long nbrEchGarde, long nbrEchSynthese);
    // Lists the sample slots with the engine's per-voice memory.
    void InscritVoies(EngagementVoies& engagement) const;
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

    std::vector<Port> ports_;
    std::vector<BufferAudio> buffers_;
    std::vector<long> compteVoie_;
    std::vector<long> comptePort_;
    ReservePages<float> echantillons_;
    ReservePages<int64_t> flux_;
    long garde_ = 0;
    long synthese_ = 0;
    long pasFlottants_ = 0;  // floats of one voice slot: every float port's buffer
    long utilisateurs_ = 0;
    bool effacementEnAttente_ = false;
};
