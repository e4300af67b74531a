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

// An effect's lines hold seconds of audio per bus: Init only reserves them,
// and the owner commits those of the effects a program switches on before
// the engine hears it. An effect switched on from this thread (automation, a
// MIDI map) whose lines are not committed yet is passed over as when it is
// off, its line left unwritten, and the owner is woken to commit them; the
// effect then runs from the block after the commit.
bool CModZelk::LignesPermises(long effet, long bus)
{
    const bool engagee = effet == lignes_effets::kDelai ? delais[bus].Engagee() : chorus[bus].Engagee();
    if (engagee)
        return true;
    const unsigned bit = lignes_effets::Bit(effet, bus);
    if ((lignesDemandees.fetch_or(bit, std::memory_order_acq_rel) & bit) == 0 && reveilVoies != nullptr)
        reveilVoies(contexteReveil);
    return false;
}

// A switch that turns an effect on asks for its lines at once, so that a
// bus that is silent now has them by the time it sounds.
void CModZelk::DemandeLignes()
{
    for (long bus = 0; bus < kNbrBus; ++bus)
    {
        if (delaiBus[bus] != 0)
            LignesPermises(lignes_effets::kDelai, bus);
        if (effetBus[bus] != 0 && choixChorus != 0)
            LignesPermises(lignes_effets::kChorus, bus);
    }
}

void CModZelk::EngageLignes(unsigned masque)
{
    // Lines first committed here take their address space from the engine's,
    // as those committed at Init do.
    const EspaceAdresses::Courant espace(espace_);
    for (long bus = 0; bus < kNbrBus; ++bus)
    {
        if ((masque & lignes_effets::Bit(lignes_effets::kDelai, bus)) != 0)
            delais[bus].Engage();
        if ((masque & lignes_effets::Bit(lignes_effets::kChorus, bus)) != 0)
            chorus[bus].Engage();
    }
}

// The request stands until its lines are in, so that it never reads as
// served while the commit is still under way. A request for another effect
// raised meanwhile is left for the next turn (its raise woke the owner).
void CModZelk::EngageLignesEnAttente()
{
    const unsigned masque = lignesDemandees.load(std::memory_order_acquire);
    EngageLignes(masque);
    lignesDemandees.fetch_and(~masque, std::memory_order_acq_rel);
}
