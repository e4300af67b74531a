/*
 * Sets every envelope field of the shared record before sending one envelope command, so values
 * left by earlier commands do not reach it.
 */
#include "ReglagesPatch.h"

namespace ReglagesPatch
{
void Enveloppe(PiloteMoteur& p, long code, float attaqueMs, float decayMs, float sustain, float releaseMs)
{
    ParamModZelk& r = p.Record();
    r.tempsAttaque = attaqueMs;
    r.tempsSlop = 1.0f;
    r.tempsDecay = decayMs;
    r.tempsRelease = releaseMs;
    r.niveauSlop = 1.0f;  // no slope segment
    r.niveauSustain = sustain;
    r.constanteAdsr = 1;
    r.bouclage = 0;
    r.retrigg = 0;
    r.valeur = 0;  // no infinite release
    r.seuil = r.reserveAdsr = 0.0f;
    r.motAdsr = 0;
    p.Commande(code);
}
}  // namespace ReglagesPatch
