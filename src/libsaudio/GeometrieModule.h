#pragma once
#include <algorithm>

#include "Voie.h"

// The voice count of a voice-count command, held within the 32 slots: a count
// of 0 would leave a patched module rendering nothing, one above 32 would
// index past the slots.
inline long BorneNbrVoies(long nbrVoies)
{
    return std::clamp(nbrVoies, 1L, kNbrVoiesMax);
}

// The voice-count and voice-state commands of a per-voice module whose voices
// keep their state in `etat`, under the codes the module names: the count held
// within the slots, the state stored in the voice named (clamped into the
// count). False for any other code, which the module handles itself.
template <class Module, class Param, class Voix>
bool CommandeVoix(const Param& param, long code, long& nbrVoies, Voix (&voix)[kNbrVoiesMax])
{
    if (code == Module::kCodeNbrVoies)
        nbrVoies = BorneNbrVoies(param.nbrVoies);
    else if (code == Module::kCodeEtatVoie)
        voix[BorneVoie(param.voie, nbrVoies)].etat = param.etat;
    else
        return false;
    return true;
}

// The voice count and buffer sizes a per-voice module is initialised with.
struct GeometrieModule
{
    long nbrVoies = 1;                      // voices rendered, 1..32
    long nbrEchSynthese = kNbrEchSynthese;  // block length, samples, above 0
    long nbrEchGarde = kNbrEchGardeDefaut;  // history samples in front of each block, 0..block

    // What Init takes: the engine's geometry from the record when the call
    // carries the module's voice-count code (and a record), else one voice with
    // the default block and guard. A block of 0 or less would give the outputs
    // no samples to render into, and a guard longer than the block could not
    // be refilled from one block, so both are held within range.
    template <class Param>
    static GeometrieModule DuRecord(const Param* param, bool codeNbrVoies)
    {
        GeometrieModule g;
        if (param == nullptr || !codeNbrVoies)
            return g;
        g.nbrVoies = BorneNbrVoies(param->nbrVoies);
        g.nbrEchSynthese = param->nbrEchSynthese > 0 ? param->nbrEchSynthese : kNbrEchSynthese;
        g.nbrEchGarde = std::clamp(param->nbrEchGarde, 0L, g.nbrEchSynthese);
        return g;
    }
};
