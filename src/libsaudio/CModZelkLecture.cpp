// What the editor polls: keys down, formant curve, sequencer step, input,
// LFO and follower lights.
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
