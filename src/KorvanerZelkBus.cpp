// Parameter road, output buses: the pans, the fixed filter banks, the chorus
// or phaser and the stereo delay that both buses share, and which of them
// run in which bus.
#include "CodesZelk.h"
#include "KorvanerZelk.h"
#include "ParamIndexMap.h"
#include "SelecteursRoute.h"
#include "ValueCurves.h"

namespace
{
constexpr int kNbrBandes = 14;
// Quality knob of band j (0..13): bands 1 and 14 were added after the twelve
// inner ones and sit elsewhere in the index.
constexpr int IndexQualite(int j)
{
    return j == 0 ? 524 : j == kNbrBandes - 1 ? 525 : 176 + j;
}

// The neutral filter bank of ResetResonnateur: every level at 0 dB, every
// quality centred, the volume at its middle, off in both buses.
constexpr float kNeutreBanc = 0.5f;
constexpr float kBancHorsBus = 1.0f;

constexpr float kTempoLibre = 120.0f;
constexpr int64_t kChoixChorus = 1;
constexpr int64_t kChoixPhaser = 0;
constexpr int64_t kEtagesPhaserCourt = 6;
constexpr int64_t kEtagesPhaserLong = 12;
// The chorus's stereo LFO runs a tenth of its main rate curve.
constexpr float kFacteurVitesseStereo = 0.1f;

// A parameter of the record the effect routines are handed.
float Val(const ParamProgramme& p, int index)
{
    return p.valeurs[SlotParametre(index)];
}
} // namespace

void CKorvaner::GroupePans(int, float, int)
{
    ParamModZelk& c = commande_;
    c.panBus1 = P(161);
    c.panBus2 = P(162);
    Envoie(CodeZelk::kPanDroit);
    c.panBus1 = 1.0f - P(161);
    c.panBus2 = 1.0f - P(162);
    Envoie(CodeZelk::kPanGauche);
}

// One change re-sends both banks whole, then the amplifier levels, which
// carry the bank's volume while the bank is in their bus.
void CKorvaner::GroupeBancsFiltres(int, float, int)
{
    ParamModZelk& c = commande_;
    for (int bus = 0; bus < 2; ++bus)
    {
        c.actif = FlagBas(P(352 + bus));
        for (int j = 0; j < kNbrBandes; ++j)
        {
            c.index = j;
            c.qualiteBande = P(IndexQualite(j));
            c.gainBande = ParamTodBGain(P(163 + j));
            Envoie(CodeZelk::kBancFiltresBus1 + bus);
        }
    }
    EnvoieNiveauVca(1);
    EnvoieNiveauVca(2);
}

void CKorvaner::GroupeVolumeBanc(int, float, int)
{
    EnvoieNiveauVca(1);
    EnvoieNiveauVca(2);
}

void CKorvaner::GroupeResetBanc(int, float value, int)
{
    if (value > 0.5f)
        ResetResonnateur();
}

void CKorvaner::ResetResonnateur()
{
    for (int i = 163; i <= 176; ++i) // levels
        setParameter(i, kNeutreBanc);
    setParameter(IndexQualite(0), kNeutreBanc);
    for (int i = 177; i <= 188; ++i) // inner qualities
        setParameter(i, kNeutreBanc);
    setParameter(IndexQualite(kNbrBandes - 1), kNeutreBanc);
    setParameter(189, kNeutreBanc);
    setParameter(352, kBancHorsBus);
    setParameter(353, kBancHorsBus);
}

void CKorvaner::GroupeBusChorus(int, float, int)
{
    commande_.actif = FlagBas(P(346));
    Envoie(CodeZelk::kEffetBus1);
    commande_.actif = FlagBas(P(347));
    Envoie(CodeZelk::kEffetBus2);
}

void CKorvaner::GroupeChorus(int, float, int)
{
    ChorusParamChanged(programme_.get());
}

// The dry level belongs to whichever effect the selector has chosen.
void CKorvaner::GroupeDirect(int, float, int)
{
    if (P(424) >= 0.5f)
        PhaserParamChanged(programme_.get());
    else
        ChorusParamChanged(programme_.get());
}

void CKorvaner::GroupePhaser(int, float, int)
{
    PhaserParamChanged(programme_.get());
}

void CKorvaner::ChorusParamChanged(ParamProgramme* record)
{
    const ParamProgramme& p = *record;
    ParamModZelk& c = commande_;
    c.typeEffet = Tiers(Val(p, 348));
    c.effet1 = Val(p, 281);                                                    // depth
    c.effet2 = ParamToMilliSecDelaiChor(Val(p, 282));                          // delay
    c.effet3 = ParamToLowFreqChor(Val(p, 283));                                // rate
    c.effet4 = ParamToLowFreqChor(Val(p, 284)) * kFacteurVitesseStereo;        // stereo rate
    c.effet5 = Val(p, 285);                                                    // stereo width
    c.niveauEffet = ParamTodBVol(Val(p, 287));
    c.niveauDirect = ParamTodBVol(Val(p, 286));
    Envoie(CodeZelk::kChorusBus1);
    Envoie(CodeZelk::kChorusBus2);
}

void CKorvaner::PhaserParamChanged(ParamProgramme* record)
{
    const ParamProgramme& p = *record;
    ParamModZelk& c = commande_;
    c.typeEffet = Val(p, 349) < 0.5f ? kEtagesPhaserCourt : kEtagesPhaserLong;
    c.niveauDirect = ParamTodBVol(Val(p, 286));
    c.niveauEffet = ParamTodBVol(Val(p, 291));
    c.effet2 = ParamToFreq(Val(p, 288));        // sweep
    c.effet1 = Val(p, 292);                     // amount
    c.effet3 = ParamToLowFreqChor(Val(p, 290)); // rate
    c.effet5 = Val(p, 293);                     // stereo width
    c.resonance = Val(p, 289);
    Envoie(CodeZelk::kPhaserBus1);
    Envoie(CodeZelk::kPhaserBus2);
}

void CKorvaner::GroupeSelecteurEffet(int index, float, int)
{
    if (P(index) >= 0.5f)
    {
        commande_.valeur = kChoixPhaser;
        Envoie(CodeZelk::kChoixChorus);
        PhaserParamChanged(programme_.get());
    }
    else
    {
        commande_.valeur = kChoixChorus;
        Envoie(CodeZelk::kChoixChorus);
        ChorusParamChanged(programme_.get());
    }
}

void CKorvaner::GroupeDelai(int, float, int)
{
    ParamModZelk& c = commande_;
    c.actif = FlagBas(P(350));
    c.tempsGauche = ParamToMilliSecDelaiSte(P(273));
    c.tempsDroit = ParamToMilliSecDelaiSte(P(274));
    c.reinjectionGauche = ParamTodBVol(P(275));
    c.reinjectionDroite = ParamTodBVol(P(276));
    c.croiseeGauche = ParamTodBVol(P(277));
    c.croiseeDroite = ParamTodBVol(P(278));
    c.niveauEffet = ParamTodBVol(P(280));
    c.niveauDirect = ParamTodBVol(P(279));
    if (P(384) < 0.5f)
    {
        c.diviseurGauche = PasTempo(P(273));
        c.diviseurDroit = PasTempo(P(274));
        c.tempo = static_cast<float>(tempoHote_);
        c.synchroTempo = 1;
    }
    else
    {
        c.tempo = kTempoLibre;
        c.synchroTempo = 0;
    }
    Envoie(CodeZelk::kDelaiBus1);
    c.actif = FlagBas(P(351));
    Envoie(CodeZelk::kDelaiBus2);
}
