// What the editor polls: keys down, formant curve, sequencer step, input,
// LFO and follower lights.
// Built once every module of the rack is on the branch.
#if __has_include("COscillateur.h") && __has_include("CAdsr.h") && __has_include("CSuperMixe.h") && __has_include("CBodshift.h") && __has_include("CChorus.h")
#include "CModZelk.h"

long CModZelk::GetToucheEnfoncee(long voie)
{
    (void)voie;
    return 0;
}

void CModZelk::GetFormantFilter(long bande, float* freq, float* gain, float* res)
{
    (void)bande;
    (void)freq;
    (void)gain;
    (void)res;
}

long CModZelk::GetPasSequenceur() { return 0; }

long CModZelk::GetEtatExterneLeft() { return 0; }

long CModZelk::GetEtatExterneRight() { return 0; }

long CModZelk::GetEtatLfo(long n)
{
    (void)n;
    return 0;
}

long CModZelk::GetEtatSuiveur(long n)
{
    (void)n;
    return 0;
}
#endif
