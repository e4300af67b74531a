#pragma once
// Drives a per-voice module in its tests the way the engine does: Init with
// the module's voice-count code and the engine's block and guard, and the
// per-voice state command.
#include "ConstantesTest.h"

template <class Module, class Param>
void InitMoteur(Module& module, Param& param, long nbrVoies, long sampleRate = 44100)
{
    param.nbrVoies = nbrVoies;
    param.nbrEchSynthese = kNbrEchSynthese;
    param.nbrEchGarde = kGarde;
    module.Init(&param, Module::kCodeNbrVoies, sampleRate);
}

template <class Module, class Param>
void EtatVoie(Module& module, Param& param, long voie, long etat)
{
    param.voie = voie;
    param.etat = etat;
    module.Parametrage(&param, Module::kCodeEtatVoie);
}
