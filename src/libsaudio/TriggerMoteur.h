#pragma once
#include <cstdint>

#include "BufferAudio.h"

// Gate operations on the engine's trigger outputs. `sortie` points at the
// per-voice buffers of one output, slot 0 first, contiguous.
//
// Words of a record: 0 gate; 1 (slot 0) some gate of the output is high;
// 2 retrigger mark; 4 (slot 0) a strike came while another gate was high;
// 5 the gate fell since the marks were last cleared.
namespace TriggerMoteur
{
constexpr long kMotUnGateHaut = 1;
constexpr long kMotRetriggPartage = 4;
constexpr long kMotTombe = 5;

// Strike (flag nonzero) or drop the voice's gate. A strike on a gate that is
// high, or that fell since the last clearing, marks a retrigger, so a release
// and a new strike within one block still restart an envelope.
inline void TriggOnOff(BufferAudio* sortie, long flag, long voie, long nbrVoiesActives)
{
    int64_t* r = sortie[voie].adrFlux;
    int64_t* r0 = sortie[0].adrFlux;
    if (flag != 0)
    {
        const int64_t marque = (r[kMotGate] == 1 || r[kMotTombe] == 1) ? 1 : 0;
        r[kMotGate] = 1;
        r[kMotRetrigg] = marque;
        if (r0[kMotUnGateHaut] == 1)
            r0[kMotRetriggPartage] = 1;
        r0[kMotUnGateHaut] = 1;
        return;
    }
    r[kMotGate] = 0;
    r[kMotRetrigg] = 0;
    r[kMotTombe] = 1;
    for (long v = 0; v < nbrVoiesActives; ++v)
        if (sortie[v].adrFlux[kMotGate] != 0)
            return;
    r0[kMotUnGateHaut] = 0;
    r0[kMotRetriggPartage] = 0;
}

// Clears the retrigger marks. Slot 0 keeps word 5, so once its gate has
// fallen every later strike of slot 0 marks a retrigger.
inline void ReinitReTrigg(BufferAudio* sortie, long nbrVoiesActives)
{
    sortie[0].adrFlux[kMotRetrigg] = 0;
    sortie[0].adrFlux[kMotRetriggPartage] = 0;
    for (long v = 1; v < nbrVoiesActives; ++v)
    {
        sortie[v].adrFlux[kMotRetrigg] = 0;
        sortie[v].adrFlux[kMotTombe] = 0;
    }
}
}  // namespace TriggerMoteur
