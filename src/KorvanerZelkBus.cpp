// Parameter road, output buses: the pans, the fixed filter banks, the chorus
// or phaser and the stereo delay that both buses share, and which of them
// run in which bus.
#include "CodesZelk.h"
#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "LignesEffets.h"
#include "ParamIndexMap.h"
#include "PriseMoteur.h"
#include "SelecteursRoute.h"
#include "ValueCurves.h"

namespace
{
constexpr int kNbrBandes = 14;
// Quality knob of band j (0..13): bands 1 and 14 were added after the twelve
// inner ones and sit elsewhere in the index.
constexpr int IndexQualite(int j)
{
    return j == 0 ? IndexBus::kQualiteBande1
         : j == kNbrBandes - 1 ? IndexBus::kQualiteBande14
                               : IndexBus::kQualiteBandeInterieure(j);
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
    c.panBus1 = P(IndexBus::kPan(1));
    c.panBus2 = P(IndexBus::kPan(2));
    Envoie(CodeZelk::kPanDroit);
    c.panBus1 = 1.0f - P(IndexBus::kPan(1));
    c.panBus2 = 1.0f - P(IndexBus::kPan(2));
    Envoie(CodeZelk::kPanGauche);
}

// One change re-sends both banks whole, then the amplifier levels, which
// carry the bank's volume while the bank is in their bus.
void CKorvaner::GroupeBancsFiltres(int, float, int)
{
    ParamModZelk& c = commande_;
    for (int bus = 0; bus < 2; ++bus)
    {
        c.actif = FlagBas(P(IndexBus::kBancSurBus(bus + 1)));
        for (int j = 0; j < kNbrBandes; ++j)
        {
            c.index = j;
            c.qualiteBande = P(IndexQualite(j));
            c.gainBande = ParamTodBGain(P(IndexBus::kNiveauBande(j)));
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
    for (int j = 0; j < kNbrBandes; ++j)
        setParameter(IndexBus::kNiveauBande(j), kNeutreBanc);
    for (int j = 0; j < kNbrBandes; ++j) // band 1, the inner ones, band 14
        setParameter(IndexQualite(j), kNeutreBanc);
    setParameter(IndexBus::kVolumeBanc, kNeutreBanc);
    setParameter(IndexBus::kBancSurBus(1), kBancHorsBus);
    setParameter(IndexBus::kBancSurBus(2), kBancHorsBus);
}

// Off the audio thread (construction, a program load, a restore) the lines
// of the effects the program has on are committed before the engine hears
// it, so that they play from its first block. On the audio thread the
// engine passes an effect over until the loader has committed its lines.
void CKorvaner::EngageLignesProgramme()
{
    if (korvaner_fil::sAudio || !moteur_)
        return;
    const bool chorus = P(IndexBus::kSelecteurEffet) < 0.5f;
    unsigned masque = 0;
    for (long bus = 0; bus < lignes_effets::kNbrBus; ++bus)
    {
        const int numero = static_cast<int>(bus) + 1;
        if (FlagBas(P(IndexBus::kDelaiSurBus(numero))) != 0)
            masque |= lignes_effets::Bit(lignes_effets::kDelai, bus);
        if (chorus && FlagBas(P(IndexBus::kEffetSurBus(numero))) != 0)
            masque |= lignes_effets::Bit(lignes_effets::kChorus, bus);
    }
    if (masque != 0)
        moteur_->EngageLignes(masque);
}

void CKorvaner::GroupeBusChorus(int, float, int)
{
    EngageLignesProgramme();
    commande_.actif = FlagBas(P(IndexBus::kEffetSurBus(1)));
    Envoie(CodeZelk::kEffetBus1);
    commande_.actif = FlagBas(P(IndexBus::kEffetSurBus(2)));
    Envoie(CodeZelk::kEffetBus2);
}

void CKorvaner::GroupeChorus(int, float, int)
{
    ChorusParamChanged(programme_.get());
}

// The dry level belongs to whichever effect the selector has chosen.
void CKorvaner::GroupeDirect(int, float, int)
{
    if (P(IndexBus::kSelecteurEffet) >= 0.5f)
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
    using namespace IndexChorus;
    c.typeEffet = Tiers(Val(p, kType));
    c.effet1 = Val(p, kProfondeur);
    c.effet2 = ParamToMilliSecDelaiChor(Val(p, kRetard));
    c.effet3 = ParamToLowFreqChor(Val(p, kVitesse));
    c.effet4 = ParamToLowFreqChor(Val(p, kVitesseStereo)) * kFacteurVitesseStereo;
    c.effet5 = Val(p, kLargeurStereo);
    c.niveauEffet = ParamTodBVol(Val(p, kNiveauEffet));
    c.niveauDirect = ParamTodBVol(Val(p, IndexBus::kDirect));
    Envoie(CodeZelk::kChorusBus1);
    Envoie(CodeZelk::kChorusBus2);
}

void CKorvaner::PhaserParamChanged(ParamProgramme* record)
{
    const ParamProgramme& p = *record;
    ParamModZelk& c = commande_;
    using namespace IndexPhaser;
    c.typeEffet = Val(p, kType) < 0.5f ? kEtagesPhaserCourt : kEtagesPhaserLong;
    c.niveauDirect = ParamTodBVol(Val(p, IndexBus::kDirect));
    c.niveauEffet = ParamTodBVol(Val(p, kNiveauEffet));
    c.effet2 = ParamToFreq(Val(p, kBalayage));
    c.effet1 = Val(p, kProfondeur);
    c.effet3 = ParamToLowFreqChor(Val(p, kVitesse));
    c.effet5 = Val(p, kLargeurStereo);
    c.resonance = Val(p, kResonance);
    Envoie(CodeZelk::kPhaserBus1);
    Envoie(CodeZelk::kPhaserBus2);
}

void CKorvaner::GroupeSelecteurEffet(int index, float, int)
{
    EngageLignesProgramme();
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
    EngageLignesProgramme();
    ParamModZelk& c = commande_;
    using namespace IndexDelai;
    c.actif = FlagBas(P(IndexBus::kDelaiSurBus(1)));
    c.tempsGauche = ParamToMilliSecDelaiSte(P(kTemps(1)));
    c.tempsDroit = ParamToMilliSecDelaiSte(P(kTemps(2)));
    c.reinjectionGauche = ParamTodBVol(P(kReinjection(1)));
    c.reinjectionDroite = ParamTodBVol(P(kReinjection(2)));
    c.croiseeGauche = ParamTodBVol(P(kCroisee(1)));
    c.croiseeDroite = ParamTodBVol(P(kCroisee(2)));
    c.niveauEffet = ParamTodBVol(P(kNiveauEffet));
    c.niveauDirect = ParamTodBVol(P(kNiveauDirect));
    if (P(kSynchroTempo) < 0.5f)
    {
        c.diviseurGauche = PasTempo(P(kTemps(1)));
        c.diviseurDroit = PasTempo(P(kTemps(2)));
        c.tempo = static_cast<float>(tempoHote_);
        c.synchroTempo = 1;
    }
    else
    {
        c.tempo = kTempoLibre;
        c.synchroTempo = 0;
    }
    Envoie(CodeZelk::kDelaiBus1);
    c.actif = FlagBas(P(IndexBus::kDelaiSurBus(2)));
    Envoie(CodeZelk::kDelaiBus2);
}
