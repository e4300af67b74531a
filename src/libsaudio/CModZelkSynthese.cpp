// The block renderer: one 44-sample stereo block of the whole rack.
#include "CModZelk.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Feedback-like accumulations add and remove this, which flushes values that
// would otherwise decay into the subnormal range.
constexpr float kAntiDenormal = 1e-25f;

// Targets closer than this are taken at once instead of being smoothed.
constexpr float kEcartLissage = 0.0001f;

// A fixed-pitch oscillator plays this many hertz times its ratio.
constexpr float kFrequenceFixe = 500.0f;

// The reference tone: 440 Hz at a quarter of full scale.
constexpr double kFrequenceLa = 440.0;
constexpr float kNiveauLa = 0.25f;

inline void Garde(float& x)
{
    x += kAntiDenormal;
    x -= kAntiDenormal;
}

inline void LisseVers(float& x, float cible, float c)
{
    x -= (x - cible) * c;
    Garde(x);
}

// History move of the outputs that keep a history: the tail of the previous block goes
// in front of sample 0.
inline void DeplaceHistorique(BufferAudio* b)
{
    std::memmove(b->adrEch - b->nbrEchGarde, b->adrEch + b->nbrEchSynthese - b->nbrEchGarde,
                 static_cast<std::size_t>(b->nbrEchGarde) * sizeof(float));
}

inline void EcritBlocConstant(BufferAudio* b, float valeur)
{
    DeplaceHistorique(b);
    std::fill(b->adrEch, b->adrEch + b->nbrEchSynthese, valeur);
}

// Envelope states in which a voice no longer sounds.
inline bool Eteint(long etat) { return etat == kEtatAdsrRepos || etat == kEtatAdsrEteint; }
}  // namespace

void CModZelk::ControleLisse(long type, float& lisse, float cible, float c)
{
    if (!sortiesMoteur.Pris(type))
    {
        lisse = 0.0f;
        return;
    }
    LisseVers(lisse, cible, c);
    EcritBlocConstant(sortiesMoteur.Buffer(type, 0), lisse);
}

void CModZelk::EntreeExterne()
{
    const long B = nbrEchSynthese;
    const bool active = files.EntreeActive();
    BufferAudio* cotes[2] = {sortiesMoteur.Buffer(SortiesMoteur::kTypeExterneGauche, 0),
                             sortiesMoteur.Buffer(SortiesMoteur::kTypeExterneDroite, 0)};
    const bool pris[2] = {sortiesMoteur.Pris(SortiesMoteur::kTypeExterneGauche),
                          sortiesMoteur.Pris(SortiesMoteur::kTypeExterneDroite)};
    long* presence[2] = {&etatExterneGauche, &etatExterneDroite};

    if (pris[0] || pris[1])
    {
        if (active)
        {
            // A side nobody reads is copied into a bus-2 work array, which
            // this block fully rewrites later.
            float* destinations[2] = {bus2Gauche.data(), bus2Droite.data()};
            for (int c = 0; c < 2; ++c)
                if (pris[c])
                {
                    DeplaceHistorique(cotes[c]);
                    destinations[c] = cotes[c]->adrEch;
                }
            // With less than a block waiting the block keeps its previous samples.
            files.LitBlocEntree(destinations[0], destinations[1]);
        }
        for (int c = 0; c < 2; ++c)
        {
            if (!pris[c])
                continue;
            if (!active)
                std::fill(cotes[c]->adrEch, cotes[c]->adrEch + B, 0.0f);
            if (cotes[c]->adrEch[0] != 0.0f)
                *presence[c] = 1;
        }
    }
    files.AvanceLecture();
}

void CModZelk::PasseVoix()
{
    const long n = nbrVoiesActives;
    for (long v = 0; v < n; ++v)
    {
        // 1. Voice state, from the two amplifier envelopes.
        if (!MajEtatVoie(v))
            continue;
        const long etat = etatVoie[v];
        // 2. Aftertouch.
        LissePressionVoie(v);
        // 3. Per-voice state of the modules running this block.
        EtatVoieModules(v, etat, PorteeEtat::kModulesDuBloc);
        // 4. Glide of the key, once per block.
        GlisseNoteVoie(v);
        // 5. Keyboard-follow zones.
        SuitZonesVoie(v);
        // 6. Filter cutoffs, with the voice's state.
        RegleFiltresVoie(v, etat);
        // 7. Pitches of the keyboard-played oscillators, with the voice's state.
        RegleOscillateursVoie(v, etat);
    }
}

bool CModZelk::MajEtatVoie(long v)
{
    if (!Eteint(adsr[0].SortieEtat(v)) || !Eteint(adsr[1].SortieEtat(v)))
    {
        etatVoie[v] = kEtatVoieSonne;
        return true;
    }
    const bool sonnait = etatVoie[v] == kEtatVoieSonne;
    if (sonnait)
    {
        etatVoie[v] = kEtatVoieRepos;
        paramAdsr.voie = v;
        for (CAdsr& a : adsr)
            a.Parametrage(&paramAdsr, kCodeAdsrResetVoie);
    }
    pressionCible[v] = 0.0f;
    pressionLissee[v] = 0.0f;
    // A silent voice is passed once more as it falls idle; in mono, always.
    return sonnait || modeMono == 1;
}

void CModZelk::LissePressionVoie(long v)
{
    if (sortiesMoteur.Pris(SortiesMoteur::kTypePression))
    {
        LisseVers(pressionLissee[v], pressionCible[v], coef3ms);
        EcritBlocConstant(sortiesMoteur.Buffer(SortiesMoteur::kTypePression, v), pressionLissee[v]);
    }
    else
        pressionLissee[v] = 0.0f;
}

void CModZelk::GlisseNoteVoie(long v)
{
    // A step of exactly 1.0 means no glide; a key of -1 (no note yet) leaves
    // the glided key alone.
    const long k = noteVoie[v];
    const float kf = static_cast<float>(k);
    float& g = noteGlissee[v];
    if (glissandoActif == 0 || vitesseGlissando == 1.0f)
    {
        if (k > 0)
            g = kf;
    }
    else if (sautGlissando[v] != 0)
    {
        sautGlissando[v] = 0;
        g = kf;
    }
    else if (k > 0)
    {
        if (kf > g)
        {
            g += PasGlissando();
            if (g >= kf)
                g = kf;
        }
        else
        {
            g -= PasGlissando();
            if (g <= kf)
                g = kf;
        }
    }
}

void CModZelk::SuitZonesVoie(long v)
{
    // A zone with portamento follows the glided key, the others the key itself.
    const long k = noteVoie[v];
    for (long zone = 1; zone <= SuiviClavier::kNbrZones; ++zone)
    {
        if (suiviClavier.Zone(zone).portamento != 0)
            MajSuivitClavier(noteGlissee[v], v, zone);
        else if (k > 0)
            MajSuivitClavier(static_cast<float>(k), v, zone);
    }
}

void CModZelk::RegleFiltresVoie(long v, long etat)
{
    // The cutoff stored by kFiltre1..4, key-followed, chorded and bent.
    for (long f = 0; f < kNbrFiltres; ++f)
    {
        if (!onFiltre[f])
            continue;
        const ReglageFiltre& r = reglageFiltre[f];
        float x = AppliqueSuiviClavierFiltre(r.frequence, r.zoneClavier, v);
        x *= Accord(r.rangeeAccord);
        paramFiltrage.voie = v;
        paramFiltrage.frequence = x * bendFiltre[f] * accordGeneral;
        paramFiltrage.resonance = r.resonance;
        paramFiltrage.type = r.type;
        paramFiltrage.largeurBande = r.valeurNormee;
        paramFiltrage.gain = r.gainDb;
        filtres[f].Parametrage(&paramFiltrage, CFiltrage::kCmdReglageVoie);
        paramFiltrage.etat = etat;
        filtres[f].Parametrage(&paramFiltrage, CFiltrage::kCmdEtatVoie);
    }
}

void CModZelk::RegleOscillateursVoie(long v, long etat)
{
    // The pitch stored by kOscillateur, key-followed, chorded, bent and spread.
    for (long o = 0; o < kNbrOscillateurs; ++o)
    {
        const ReglageOsc& r = reglageOsc[o];
        if (!onOsc[o] || r.suiviClavier != 1)
            continue;
        float x = AppliqueSuiviClavierOsc(frequenceBase, r.zoneClavier, v);
        x *= Accord(r.rangeeAccord);
        paramOscillateur.voie = v;
        paramOscillateur.frequence = x * bendOsc[o] * r.rapport * r.accordage * detuneVoie[v] * accordGeneral;
        paramOscillateur.etat = etat;
        paramOscillateur.largeur = r.largeur;
        paramOscillateur.lenteVoie = r.gammeBasse;
        paramOscillateur.modeSynchro = r.modeSynchro;
        oscillateurs[o].Parametrage(&paramOscillateur, COscillateur::kCmdVoie);
    }
}

float CModZelk::Accord(long rangee) const
{
    switch (rangee)
    {
    case 1:
        return sequenceur.GetAccord1();
    case 2:
        return sequenceur.GetAccord2();
    case 3:
        return sequenceur.GetAccord3();
    case 4:
        return sequenceur.GetAccord4();
    default:
        return 1.0f;
    }
}

void CModZelk::DetecteFin(long bus, const float* somme)
{
    enum Evenement
    {
        kAucun,
        kRelache,
        kFin
    };
    DetecteurFin& d = detecteurFin[bus];
    Evenement dernier = kAucun;
    for (long i = 0; i < nbrEchSynthese; ++i)
    {
        LisseVers(d.enveloppe, std::fabs(somme[i]), coef100ms);
        if (d.enveloppe < kSeuilReset)
        {
            d.arme = 0;
            dernier = kRelache;
        }
        else if (d.enveloppe < kSeuilFin)
        {
            if (d.arme != 0)
                dernier = kFin;
        }
        else if (d.enveloppe > kSeuilArme)
        {
            d.arme = 1;
            dernier = kRelache;
        }
    }
    BufferAudio* trigger = SortieTrigger(bus == 0 ? SortiesMoteur::kTypeFin1 : SortiesMoteur::kTypeFin2);
    if (dernier == kFin && d.etat == 0)
    {
        d.etat = 1;
        TriggOnOff(trigger, 1, voieMono);
    }
    else if (dernier == kRelache && d.etat == 1)
    {
        d.etat = 0;
        TriggOnOff(trigger, 0, voieMono);
    }
}

void CModZelk::RendBus(long bus, float* somme, float* gauche, float* droite)
{
    const long B = nbrEchSynthese;
    const long n = nbrVoiesActives;
    const float* gainsVoie = bus == 0 ? gainGaucheVoie : gainDroitVoie;

    // 1. Sum of the sounding voices of the bus's amplifier.
    for (long v = 0; v < n; ++v)
    {
        if (etatVoie[v] != kEtatVoieSonne)
            continue;
        const float* x = echVca[bus][v];
        const float gain = gainsVoie[v];
        for (long i = 0; i < B; ++i)
        {
            somme[i] += x[i] * gain;
            Garde(somme[i]);
        }
    }

    // 2. End-of-sound detector.
    if (sortiesMoteur.Pris(bus == 0 ? SortiesMoteur::kTypeFin1 : SortiesMoteur::kTypeFin2))
        DetecteFin(bus, somme);

    // 3. Filter bank, in place; with the bank in, the pan targets count double.
    float facteurPan = 1.0f;
    if (bancBus[bus] != 0)
    {
        resonnateurs[bus].Traitement(somme, B);
        facteurPan = 2.0f;
    }

    // 4. Pan, smoothed per sample only while a gain moves.
    float& courantG = gainsPanCourants[2 * bus];
    float& courantD = gainsPanCourants[2 * bus + 1];
    const float cibleG = gainsPan[2 * bus] * facteurPan;
    const float cibleD = gainsPan[2 * bus + 1] * facteurPan;
    if (std::fabs(courantG - cibleG) > kEcartLissage || std::fabs(courantD - cibleD) > kEcartLissage)
        for (long i = 0; i < B; ++i)
        {
            LisseVers(courantG, cibleG, coef10ms);
            LisseVers(courantD, cibleD, coef10ms);
            gauche[i] = courantG * somme[i];
            droite[i] = courantD * somme[i];
        }
    else
    {
        courantG = cibleG;
        courantD = cibleD;
        for (long i = 0; i < B; ++i)
        {
            gauche[i] = cibleG * somme[i];
            droite[i] = cibleD * somme[i];
        }
    }

    // 5. Chorus or phaser, from the bus sum into the stereo pair; a chorus
    // whose lines are not committed yet is passed over (LignesPermises).
    if (effetBus[bus] != 0)
    {
        if (choixChorus == 0)
            phasers[bus].Traitement(somme, gauche, droite, B);
        else if (LignesPermises(lignes_effets::kChorus, bus))
            chorus[bus].Traitement(somme, gauche, droite, B);
    }

    // 6. Delay, in place.
    if (delaiBus[bus] != 0 && LignesPermises(lignes_effets::kDelai, bus))
        delais[bus].TraitementStereo(gauche, droite, gauche, droite, B);
}

void CModZelk::Synthese(float* left, float* right)
{
    if (initialise == 0)
        return;
    if (effetsBusAEffacer.exchange(false, std::memory_order_acquire))
        EffaceEffetsBus();
    RattrapeVoies();

    ReleveModulesActifs();

    // A note that arrives from here on keeps its retrigger marks for the
    // next block (EffaceMarquesRetrigg).
    for (CLfo& l : lfo)
        l.GestionLfo();
    evenementNote = 0;

    sequenceur.GestionSequenceur();
    triggDelai.GestionDualTriggDelai();
    adsr[0].GestionAdsr();
    adsr[1].GestionAdsr();

    // Controllers and the host input.
    ControleLisse(SortiesMoteur::kTypeMolette, moletteLissee, molette, coef01ms);
    EntreeExterne();
    for (long p = 0; p < kNbrPads; ++p)
        ControleLisse(SortiesMoteur::kTypePad1 + p, padLisse[p], pad[p], coef01ms);

    ProgOscillateursFixes();
    PasseVoix();
    for (long a = 2; a < kNbrAdsr; ++a)
        adsr[a].GestionAdsr();
    GestionModules();

    EffaceBlocs(left, right);
    const bool bus1 = adsr[0].OnOff() != 0;
    const bool bus2 = adsr[1].OnOff() != 0;
    if (la440 != 0)
        SonLa440(bus1, bus2);

    // Bus 1 writes the output directly; bus 2 renders into its own pair,
    // then joins it.
    if (bus1)
        RendBus(0, sommeBus1.data(), left, right);
    if (bus2)
        AjouteBus2(left, right);

    // Final mix before the output volume.
    CopieMix(SortiesMoteur::kTypeMixGauche, left);
    CopieMix(SortiesMoteur::kTypeMixDroite, right);

    AppliqueVolume(left, right);
    if (evenementNote == 0)
        EffaceMarquesRetrigg();
}

void CModZelk::ReleveModulesActifs()
{
    // One consistent set of running modules for the whole block.
    for (long i = 0; i < kNbrVca; ++i)
        onVca[i] = vca[i].OnOff() != 0;
    onNoise = noise.OnOff() != 0;
    onFormant = formant.OnOff() != 0;
    onRingMod = ringMod.OnOff() != 0;
    onBodshift = bodshift.OnOff() != 0;
    for (long i = 0; i < kNbrSamples; ++i)
        onSample[i] = samples[i].OnOff() != 0;
    for (long i = 0; i < kNbrSuiveurs; ++i)
        onSuiveur[i] = suiveurs[i].OnOff() != 0;
    for (long i = 0; i < kNbrLfo; ++i)
        onLfo[i] = lfo[i].OnOff() != 0;
    for (long i = 0; i < kNbrFiltres; ++i)
        onFiltre[i] = filtres[i].OnOff() != 0;
    for (long i = 0; i < kNbrOscillateurs; ++i)
        onOsc[i] = oscillateurs[i].OnOff() != 0;
}

void CModZelk::ProgOscillateursFixes()
{
    // Fixed-pitch oscillators run one pitch in slot 0 for every voice.
    for (long o = 0; o < kNbrOscillateurs; ++o)
    {
        const ReglageOsc& r = reglageOsc[o];
        if (r.suiviClavier != 0)
            continue;
        paramOscillateur.voie = 0;
        paramOscillateur.etat = kEtatVoieSonne;
        paramOscillateur.frequence = bendOsc[o] * kFrequenceFixe * r.rapport * r.accordage * accordGeneral;
        paramOscillateur.largeur = r.largeur;
        paramOscillateur.lenteVoie = r.gammeBasse;
        paramOscillateur.modeSynchro = r.modeSynchro;
        oscillateurs[o].Parametrage(&paramOscillateur, COscillateur::kCmdVoie);
    }
}

void CModZelk::GestionModules()
{
    // Module blocks in their fixed order.
    for (long o = 0; o < kNbrOscillateurs; ++o)
        if (onOsc[o])
            oscillateurs[o].Synthese();
    for (long f = 0; f < kNbrFiltres; ++f)
        if (onFiltre[f])
            filtres[f].Filtrage();
    mixe.GestionSuperMixe();
    if (onNoise)
        noise.GestionNoise();
    if (onFormant)
        formant.GestionFormant();
    if (onRingMod)
        ringMod.GestionRingMod();
    if (onBodshift)
        bodshift.GestionBodshift();
    for (long i = 0; i < kNbrSamples; ++i)
        if (onSample[i])
            samples[i].GestionSample();
    for (long i = 0; i < kNbrSuiveurs; ++i)
        if (onSuiveur[i])
            suiveurs[i].GestionSuiveur();
    for (long i = 0; i < kNbrVca; ++i)
        if (onVca[i])
            vca[i].GestionVca();
}

void CModZelk::EffaceBlocs(float* left, float* right)
{
    const long B = nbrEchSynthese;
    float* somme1 = sommeBus1.data();
    float* somme2 = sommeBus2.data();
    std::fill(somme1, somme1 + B, 0.0f);
    std::fill(somme2, somme2 + B, 0.0f);
    std::fill(left, left + B, 0.0f);
    std::fill(right, right + B, 0.0f);
}

void CModZelk::SonLa440(bool bus1, bool bus2)
{
    // Read from LFO1's sine table. The phase is kept in [0, size) so that
    // the interpolation never reads past the closing point.
    const long B = nbrEchSynthese;
    float* somme1 = sommeBus1.data();
    float* somme2 = sommeBus2.data();
    const long z = lfo[0].GetTailleTableSinus();
    const float* table = lfo[0].GetAdrTableSinus();
    const float taille = static_cast<float>(z);
    const float d = static_cast<float>(periodeEch * static_cast<double>(z) * kFrequenceLa);
    for (long i = 0; i < B; ++i)
    {
        phaseLa440 += d;
        while (phaseLa440 >= taille)
            phaseLa440 -= taille;
        if (!(phaseLa440 >= 0.0f))
            phaseLa440 = 0.0f;
        const long j = static_cast<long>(phaseLa440);
        const float f = phaseLa440 - static_cast<float>(j);
        const float t = (table[j] * (1.0f - f) + table[j + 1] * f) * kNiveauLa;
        if (bus1)
            somme1[i] = t;
        if (bus2)
            somme2[i] = t;
    }
}

void CModZelk::AjouteBus2(float* left, float* right)
{
    const long B = nbrEchSynthese;
    float* g2 = bus2Gauche.data();
    float* d2 = bus2Droite.data();
    RendBus(1, sommeBus2.data(), g2, d2);
    for (long i = 0; i < B; ++i)
    {
        left[i] += g2[i];
        right[i] += d2[i];
    }
}

void CModZelk::CopieMix(long type, const float* canal)
{
    if (!sortiesMoteur.Pris(type))
        return;
    BufferAudio* b = sortiesMoteur.Buffer(type, 0);
    DeplaceHistorique(b);
    std::copy(canal, canal + nbrEchSynthese, b->adrEch);
}

void CModZelk::AppliqueVolume(float* left, float* right)
{
    // A target of exactly 0 gives exact silence.
    const long B = nbrEchSynthese;
    if (std::fabs(volumeLisse - volumeCible) > kEcartLissage)
        for (long i = 0; i < B; ++i)
        {
            LisseVers(volumeLisse, volumeCible, coef10ms);
            left[i] *= volumeLisse;
            right[i] *= volumeLisse;
        }
    else
    {
        volumeLisse = volumeCible;
        if (volumeCible == 0.0f)
        {
            std::fill(left, left + B, 0.0f);
            std::fill(right, right + B, 0.0f);
        }
        else
            for (long i = 0; i < B; ++i)
            {
                left[i] *= volumeCible;
                right[i] *= volumeCible;
            }
    }
}

void CModZelk::EffaceMarquesRetrigg()
{
    // Retrigger marks live one whole block; Synthese skips this, keeping
    // them a second block, when a note arrived while the block rendered.
    static constexpr long kTriggers[] = {SortiesMoteur::kTypeGate,           SortiesMoteur::kTypeRelease,
                                         SortiesMoteur::kTypeZoneTrigg1,     SortiesMoteur::kTypeZoneTrigg1 + 1,
                                         SortiesMoteur::kTypeZoneTrigg1 + 2, SortiesMoteur::kTypeZoneTrigg1 + 3,
                                         SortiesMoteur::kTypeFin1,           SortiesMoteur::kTypeFin2,
                                         SortiesMoteur::kTypeTransport1,     SortiesMoteur::kTypeTransport2};
    for (long type : kTriggers)
        if (sortiesMoteur.Pris(type))
            ReinitReTrigg(SortieTrigger(type));
}
