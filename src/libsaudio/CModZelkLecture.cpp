// What the editor polls: keys down, formant curve, sequencer step, input,
// LFO and follower lights.
#include "CModZelk.h"

// Voices, bands and followers outside their ranges read 0: the editor only
// asks for 0..31 and 0..3, and a poll must never index outside the engine.

long CModZelk::GetToucheEnfoncee(long voie)
{
    if (initialise == 0 || voie < 0 || voie >= kNbrVoiesMax)
        return 0;
    return SortieTrigger(SortiesMoteur::kTypeGate)[voie].adrFlux[kMotGate] != 0 ? 1 : 0;
}

void CModZelk::GetFormantFilter(long bande, float* freq, float* gain, float* res)
{
    if (bande < 0 || bande >= CFormant::kNbrBandes)
    {
        *freq = *gain = *res = 0.0f;
        return;
    }
    formant.GetFilter(bande, freq, gain, res);
}

long CModZelk::GetPasSequenceur() { return sequenceur.GetPasCourant(); }

// The signal-present flags show input that arrived since the last poll.
long CModZelk::GetEtatExterneLeft()
{
    const long etat = etatExterneGauche;
    etatExterneGauche = 0;
    return etat;
}

long CModZelk::GetEtatExterneRight()
{
    const long etat = etatExterneDroite;
    etatExterneDroite = 0;
    return etat;
}

long CModZelk::GetEtatLfo(long n) { return n == 0 ? lfo[0].GetEtat() : lfo[1].GetEtat(); }

long CModZelk::GetEtatSuiveur(long n)
{
    if (n < 0 || n >= kNbrSuiveurs)
        return 0;
    return suiveurs[n].GetEtat();
}
