#include "CModZelk.h"

// Every reserve with a slot per voice, so that only the slots the voice
// count reaches take memory.
void CModZelk::InscritVoies()
{
    for (const COscillateur& o : oscillateurs)
        o.InscritVoies(engagement);
    for (const CFiltrage& f : filtres)
        f.InscritVoies(engagement);
    for (const CAdsr& a : adsr)
        a.InscritVoies(engagement);
    for (const CVca& a : vca)
        a.InscritVoies(engagement);
    mixe.InscritVoies(engagement);
    triggDelai.InscritVoies(engagement);
    noise.InscritVoies(engagement);
    for (const CSuiveur& s : suiveurs)
        s.InscritVoies(engagement);
    for (const CSample& s : samples)
        s.InscritVoies(engagement);
    formant.InscritVoies(engagement);
    ringMod.InscritVoies(engagement);
    bodshift.InscritVoies(engagement);
    for (const CLfo& l : lfo)
        l.InscritVoies(engagement);
    sequenceur.InscritVoies(engagement);
    sortiesMoteur.InscritVoies(engagement);
}

// The audio thread never first-touches memory: a count above the committed
// one plays with the committed slots, and the owner is woken to commit the
// rest (RattrapeVoies then takes them).
long CModZelk::VoiesPermises(long n)
{
    const long engagees = engagement.Engagees();
    if (n <= engagees)
        return n;
    if (engagement.Demande(n) && reveilVoies != nullptr)
        reveilVoies(contexteReveil);
    return engagees;
}

// At a block boundary: a count raised on this thread (automation, a MIDI
// map) that waited for its memory takes effect as soon as the memory is
// committed, a block or two after it was asked for.
void CModZelk::RattrapeVoies()
{
    if (nbrVoiesVoulues > nbrVoiesActives && engagement.Engagees() > nbrVoiesActives)
        ProgPolyphonique(nbrVoiesVoulues);
}
