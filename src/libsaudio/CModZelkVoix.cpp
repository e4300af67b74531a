// Voice allocation, play modes, sustain, aftertouch, keyboard-follow zones
// and the key triggers.
#include "CModZelk.h"
#include "CodesZelk.h"

#include <algorithm>

namespace
{
// Keys and velocities that arrive from outside are clamped, never rejected.
constexpr long kToucheMin = 21;
constexpr long kToucheMax = 127;
constexpr long kVelociteMax = 126;  // the velocity table has 127 entries: 126 and 127 both give 1.0

// Envelope states that count as released when choosing a voice.
bool Relache(long etat) { return etat == kEtatAdsrRelease || etat == kEtatAdsrRepos; }
long GateHaute(const BufferAudio* sortie, long voie) { return sortie[voie].adrFlux[kMotGate] != 0 ? 1 : 0; }
long BorneTouche(long note) { return std::clamp(note, kToucheMin, kToucheMax); }
}  // namespace

// ---------------------------------------------------------------------------
// Gates of the key triggers

void CModZelk::TriggSuivitClavier(long key, long voie, long zone)
{
    if (!SuiviClavier::EstZone(zone))
        return;
    if (suiviClavier.DansPlageTrigger(key, zone))
        TriggOnOff(SortieTrigger(SortiesMoteur::kTypeZoneTrigg1 + zone - 1), 1, voie);
}

void CModZelk::MajSuivitClavier(float key, long voie, long zone)
{
    if (!SuiviClavier::EstZone(zone))
        return;
    const float valeur = suiviClavier.MajSuivitClavier(key, voie, zone);
    const long type = SortiesMoteur::kTypeZoneValeur1 + zone - 1;
    if (sortiesMoteur.Pris(type))
    {
        BufferAudio* b = sortiesMoteur.Buffer(type, voie);
        std::fill(b->adrEch - b->nbrEchGarde, b->adrEch + b->nbrEchSynthese, valeur);
    }
}

void CModZelk::InitSuivitClavier(long voie)
{
    suiviClavier.InitSuivitClavier(voie);
    const long types[] = {SortiesMoteur::kTypeZoneValeur1,     SortiesMoteur::kTypeZoneValeur1 + 1,
                          SortiesMoteur::kTypeZoneValeur1 + 2, SortiesMoteur::kTypeZoneValeur1 + 3,
                          SortiesMoteur::kTypeVelocite,        SortiesMoteur::kTypePression};
    for (long type : types)
        if (sortiesMoteur.Pris(type))
            sortiesMoteur.Efface(type, voie);
}

// A note starts on a slot: the key gate rises (with a retrigger mark when it
// was already up), the release trigger falls, and every zone whose trigger
// range holds the key fires.
void CModZelk::FrappeNote(long voie, long key)
{
    TriggOnOff(SortieTrigger(SortiesMoteur::kTypeGate), 1, voie);
    TriggOnOff(SortieTrigger(SortiesMoteur::kTypeRelease), 0, voie);
    for (long zone = 1; zone <= SuiviClavier::kNbrZones; ++zone)
        TriggSuivitClavier(key, voie, zone);
}

// A note ends on a slot: the gate and the zone triggers fall; the release
// trigger fires when asked.
void CModZelk::LacheNote(long voie, bool frappeRelease)
{
    TriggOnOff(SortieTrigger(SortiesMoteur::kTypeGate), 0, voie);
    if (frappeRelease)
        TriggOnOff(SortieTrigger(SortiesMoteur::kTypeRelease), 1, voie);
    for (long zone = 0; zone < SuiviClavier::kNbrZones; ++zone)
        TriggOnOff(SortieTrigger(SortiesMoteur::kTypeZoneTrigg1 + zone), 0, voie);
}

void CModZelk::RetriggLfo(long voie)
{
    paramLfo.voie = voie;
    for (CLfo& l : lfo)
        l.Parametrage(&paramLfo, CLfo::kCodeRetrigg);
}

void CModZelk::EcritVelocite(long voie, float valeur)
{
    if (!sortiesMoteur.Pris(SortiesMoteur::kTypeVelocite))
        return;
    BufferAudio* b = sortiesMoteur.Buffer(SortiesMoteur::kTypeVelocite, voie);
    std::fill(b->adrEch - b->nbrEchGarde, b->adrEch + b->nbrEchSynthese, valeur);
}

// Releases every slot and empties the mono stack: the mono note-off that finds
// its gate down, every play-mode change, and the note-off of key -1.
void CModZelk::RelacheToutesVoies()
{
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        LacheNote(v, true);
        noteVoie[v] = -1;
        toucheTenue[v] = 0;
    }
    std::fill(std::begin(pileNotes), std::end(pileNotes), -1L);
    profondeurPile = 0;
}

float CModZelk::ValeurVelocite(long velocite) const
{
    return tables.Velocite()[std::clamp(velocite, 0L, kVelociteMax)];
}

// ---------------------------------------------------------------------------
// Poly

void CModZelk::NoteOnPolyphonique(ParamModZelk* record)
{
    const long n = nbrVoiesActives;
    const BufferAudio* gate = SortieTrigger(SortiesMoteur::kTypeGate);
    const bool vca2 = vca[1].OnOff() != 0;

    // Release candidates: key up, sounding, and the amplifier envelopes in
    // release or idle. The ages come from ADSR1.
    long nbrCandidats = 0;
    long candidat = -1, ageCandidat = 0;
    long memeTouche = -1, ageMemeTouche = 0;
    for (long v = 0; v < n; ++v)
    {
        if (GateHaute(gate, v) || etatVoie[v] != kEtatVoieSonne || !Relache(adsr[0].SortieEtat(v)))
            continue;
        if (vca2 && !Relache(adsr[1].SortieEtat(v)))
            continue;
        ++nbrCandidats;
        const long age = adsr[0].SortieCompteurRelease(v);
        if (age > ageCandidat)
        {
            ageCandidat = age;
            candidat = v;
        }
        if (noteVoie[v] == record->note && age > ageMemeTouche)
        {
            ageMemeTouche = age;
            memeTouche = v;
        }
    }
    const long suivi = memeTouche >= 0 ? memeTouche : candidat;

    long voie = -1;
    if (nbrCandidats > limiteRelease)
        voie = suivi;
    else
    {
        for (long v = 0; v < n && voie < 0; ++v)
            if (!GateHaute(gate, v) && etatVoie[v] != kEtatVoieSonne)
                voie = v;
        if (voie < 0)
            voie = suivi;
        if (voie < 0)
        {
            // Steal the voice that has sounded longest.
            long ageMax = 0;
            for (long v = 0; v < n; ++v)
            {
                const long age = adsr[0].SortieCompteurActif(v);
                if (age > ageMax)
                {
                    ageMax = age;
                    voie = v;
                }
            }
        }
    }
    if (voie < 0)
        voie = 0;

    veloVoie[voie] = ValeurVelocite(record->velocite);
    EcritVelocite(voie, veloVoie[voie]);
    const long key = BorneTouche(record->note);
    noteVoie[voie] = key;
    FrappeNote(voie, key);
    toucheTenue[voie] = 1;
    RetriggLfo(voie);
    sautGlissando[voie] = 1;
}

void CModZelk::NoteOffPolyphonique(ParamModZelk* record)
{
    if (record->note < 0)
    {
        // All notes off: every slot lets go whatever the pedal says.
        RelacheToutesVoies();
        sustain = 0;
        return;
    }
    const long key = BorneTouche(record->note);
    const BufferAudio* gate = SortieTrigger(SortiesMoteur::kTypeGate);
    long gatesHautes = 0;
    for (long v = 0; v < nbrVoiesActives; ++v)
        gatesHautes += GateHaute(gate, v);
    const bool derniere = gatesHautes < 2;
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        if (noteVoie[v] != key)
            continue;
        toucheTenue[v] = 0;
        // noteVoie keeps the key, so that the same key played again finds its slot.
        if (sustain == 0)
            LacheNote(v, derniere);
    }
}

// ---------------------------------------------------------------------------
// Mono and unison

void CModZelk::NoteOnMonophonique(ParamModZelk* record)
{
    const long m = voieMono;
    const long n = nbrVoiesActives;
    const bool unisson = modeUnisson == 1 && n >= 2;
    const bool sonne = (vca[0].OnOff() != 0 && !Relache(adsr[0].SortieEtat(m))) ||
                       (vca[1].OnOff() != 0 && !Relache(adsr[1].SortieEtat(m)));
    const bool legato = sonne && GateHaute(SortieTrigger(SortiesMoteur::kTypeGate), m);

    if (legato)
    {
        // The note being left goes on the stack; past 30 entries the last
        // one is overwritten, and under the pedal the count does not grow.
        const long d = profondeurPile;
        pileVelocites[d] = veloVoie[m];
        pileNotes[d] = noteVoie[m];
        if (sustain == 0 && d + 1 != kProfondeurPile)
            profondeurPile = d + 1;
    }

    veloVoie[m] = ValeurVelocite(record->velocite);
    const long key = BorneTouche(record->note);
    noteVoie[m] = key;

    if (legato)
    {
        if (unisson)
            for (long i = 1; i < n; ++i)
            {
                veloVoie[i] = veloVoie[m];
                noteVoie[i] = noteVoie[m];
            }
        if (sansRetrigg == 0)
        {
            const long fin = unisson ? n : 1;
            for (long i = 0; i < fin; ++i)
            {
                FrappeNote(m + i, key);
                RetriggLfo(m + i);
            }
        }
    }
    else
    {
        const long fin = unisson ? n : 1;
        for (long i = 0; i < fin; ++i)
        {
            const long v = m + i;
            if (glissandoToujours == 0)
                sautGlissando[v] = 1;
            veloVoie[v] = veloVoie[m];
            noteVoie[v] = noteVoie[m];
            FrappeNote(v, key);
            RetriggLfo(v);
            toucheTenue[v] = 1;
        }
    }

    EcritVelocite(m, veloVoie[m]);
    if (unisson)
        for (long i = 1; i < n; ++i)
            EcritVelocite(i, veloVoie[m]);
}

void CModZelk::CompactePile()
{
    long i = 0;
    while (i < profondeurPile)
    {
        if (pileNotes[i] != -1)
        {
            ++i;
            continue;
        }
        const long d = profondeurPile;
        for (long j = i; j < d; ++j)
        {
            pileNotes[j] = pileNotes[j + 1];
            pileVelocites[j] = pileVelocites[j + 1];
        }
        pileNotes[d] = -1;
        profondeurPile = d - 1;
    }
}

void CModZelk::NoteOffMonophonique(ParamModZelk* record)
{
    if (record->note < 0)
    {
        RelacheToutesVoies();
        sustain = 0;
        return;
    }
    const long m = voieMono;
    const long n = nbrVoiesActives;
    const bool unisson = modeUnisson == 1 && n >= 2;
    const long key = BorneTouche(record->note);
    const long d = profondeurPile;

    if (!GateHaute(SortieTrigger(SortiesMoteur::kTypeGate), m))
    {
        RelacheToutesVoies();
        return;
    }

    if (key == noteVoie[m])
    {
        if (d == 0)
        {
            const long fin = unisson ? n : 1;
            for (long v = m; v < m + fin; ++v)
            {
                toucheTenue[v] = 0;
                if (sustain == 0)
                {
                    LacheNote(v, true);
                    noteVoie[v] = -1;
                }
            }
        }
        else if (pileNotes[d - 1] == key)
        {
            // The same key was pushed earlier: one of its presses goes.
            pileNotes[d - 1] = -1;
        }
        else
        {
            // Back to the previous key, without a retrigger: with glide on,
            // the pitch glides back.
            veloVoie[m] = pileVelocites[d - 1];
            noteVoie[m] = pileNotes[d - 1];
            pileNotes[d - 1] = -1;
            EcritVelocite(m, veloVoie[m]);
            if (unisson)
                for (long i = 1; i < n; ++i)
                {
                    noteVoie[i] = noteVoie[m];
                    EcritVelocite(i, veloVoie[m]);
                }
        }
        CompactePile();
        return;
    }

    // A held key that is not playing is let go.
    for (long i = 0; i < d; ++i)
        if (pileNotes[i] == key)
            pileNotes[i] = -1;
    CompactePile();
}

// ---------------------------------------------------------------------------
// Voice count, play mode, pedal, aftertouch

void CModZelk::ProgPolyphonique(long n)
{
    nbrVoiesVoulues = n;
    n = VoiesPermises(n);
    nbrVoiesActives = n;
    limiteRelease = n - 1;

    paramFiltrage.nbrVoies = n;
    for (CFiltrage& f : filtres)
        f.Parametrage(&paramFiltrage, CFiltrage::kCmdNbrVoies);
    paramOscillateur.nbrVoies = n;
    for (COscillateur& o : oscillateurs)
        o.Parametrage(&paramOscillateur, COscillateur::kCmdNbrVoiesBis);
    paramAdsr.nbrVoies = n;
    for (CAdsr& a : adsr)
        a.Parametrage(&paramAdsr, kCodeAdsrNbrVoies);
    paramVca.nbrVoies = n;
    for (CVca& a : vca)
        a.Parametrage(&paramVca, kCodeVcaNbrVoies);
    paramMixe.nbrVoies = n;
    mixe.Parametrage(&paramMixe, CSuperMixe::kCodeNbrVoies);
    paramTriggDelai.nbrVoies = n;
    triggDelai.Parametrage(&paramTriggDelai, CDualTriggDelai::kCodeNbrVoies);
    paramNoise.nbrVoies = n;
    noise.Parametrage(&paramNoise, CNoise::kCodeNbrVoies);
    paramSuiveur.nbrVoies = n;
    for (CSuiveur& s : suiveurs)
        s.Parametrage(&paramSuiveur, CSuiveur::kCodeNbrVoies);
    paramSample.nbrVoies = n;
    for (CSample& s : samples)
        s.Parametrage(&paramSample, CSample::kCodeNbrVoies);
    paramFormant.nbrVoies = n;
    formant.Parametrage(&paramFormant, CFormant::kCodeNbrVoies);
    paramRingMod.nbrVoies = n;
    ringMod.Parametrage(&paramRingMod, CRingMod::kCodeNbrVoies);
    paramBodshift.nbrVoies = n;
    bodshift.Parametrage(&paramBodshift, CBodshift::kCodeNbrVoies);
    paramLfo.nbrVoies = n;
    for (CLfo& l : lfo)
        l.Parametrage(&paramLfo, CLfo::kCodeNbrVoies);
    paramSequenceur.nbrVoies = n;
    sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeNbrVoies);
}

void CModZelk::ChoixModeJeu(long modeJeu)
{
    if (modeJeu == CodeZelk::kModeMono || modeJeu == CodeZelk::kModeUnisson || modeJeu == CodeZelk::kModePoly)
    {
        const bool poly = modeJeu == CodeZelk::kModePoly;
        ProgPolyphonique(modeJeu == CodeZelk::kModeMono ? 1 : nbrVoiesPoly);
        modePoly = poly ? 1 : 0;
        modeUnisson = modeJeu == CodeZelk::kModeUnisson ? 1 : 0;
        modeMono = poly ? 0 : 1;
        sequenceur.SetUnisson(modeUnisson);
        // Mono and unison render every voice below the count in every module.
        for (COscillateur& o : oscillateurs)
            o.Parametrage(&paramOscillateur, poly ? COscillateur::kCmdVoiesActives : COscillateur::kCmdToutesVoies);
        mixe.Parametrage(&paramMixe, poly ? CSuperMixe::kCodePoly : CSuperMixe::kCodeMono);
        for (CVca& a : vca)
            a.Parametrage(&paramVca, poly ? kCodeVcaMonoOff : kCodeVcaMonoOn);
        for (CFiltrage& f : filtres)
            f.Parametrage(&paramFiltrage, poly ? CFiltrage::kCmdVoiesActives : CFiltrage::kCmdToutesVoies);
    }
    // Whatever the value, the sequencer stops and every slot is released.
    sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeArret);
    RelacheToutesVoies();
}

void CModZelk::PedaleSustain(long valeur)
{
    sustain = valeur;
    if (valeur != 0)
        return;
    for (long v = 0; v < kNbrVoiesMax; ++v)
        if (toucheTenue[v] == 0)
            LacheNote(v, true);
}

void CModZelk::AfterTouch(long note, float pression)
{
    for (long v = 0; v < nbrVoiesActives; ++v)
        if (etatVoie[v] == kEtatVoieSonne && (note < 0 || noteVoie[v] == note))
            pressionCible[v] = pression;
}
