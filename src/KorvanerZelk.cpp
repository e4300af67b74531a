// Parameter side of CKorvaner: the frame of the parameter road (store, group
// dispatch, echo), reading values back, names and value texts.
#include "KorvanerZelk.h"

#include <cstdint>
#include <cstdio>

#include "ParamIndexMap.h"
#include "ParamNames.h"
#include "ParamTexts.h"
#include "PriseMoteur.h"
#include "ValeurAdmise.h"

namespace
{
constexpr long kTypeIndexHote = 2;   // a general index the host sees (0..343)
constexpr long kTypeIndexInterne = 3; // any other general index
} // namespace

// Which group action each index 0..1028 runs, and for which instance. Indices
// left without an action are stored only (412..423 rack slots, 465..467
// filter choices, 523 notes kept in release) or do nothing at all (the
// editor-only indices between the drivers).
constexpr CKorvaner::TableAiguillage CKorvaner::ConstruitAiguillage()
{
    TableAiguillage t{};
    auto plage = [&t](int premier, int dernier, ActionGroupe action, int n) {
        for (int i = premier; i <= dernier; ++i)
            t[i] = {action, n};
    };

    // Envelopes, amplifiers and filters.
    plage(0, 5, &CKorvaner::GroupeEnveloppeVca, 1);
    plage(425, 426, &CKorvaner::GroupeEnveloppeVca, 1);
    plage(8, 13, &CKorvaner::GroupeEnveloppeVca, 2);
    plage(427, 428, &CKorvaner::GroupeEnveloppeVca, 2);
    for (int e = 1; e <= 6; ++e)
    {
        plage(16 + 4 * (e - 1), 19 + 4 * (e - 1), &CKorvaner::GroupeEnveloppe, e);
        plage(429 + 4 * (e - 1), 432 + 4 * (e - 1), &CKorvaner::GroupeEnveloppe, e);
    }
    plage(6, 7, &CKorvaner::GroupeNiveauVca, 1);
    plage(354, 354, &CKorvaner::GroupeNiveauVca, 1);
    plage(14, 15, &CKorvaner::GroupeNiveauVca, 2);
    plage(355, 355, &CKorvaner::GroupeNiveauVca, 2);
    for (int f = 1; f <= 3; ++f)
    {
        const int c = 40 + 7 * (f - 1);
        plage(c, c + 2, &CKorvaner::GroupeFiltre, f);                    // cutoff, resonance, gain
        plage(c + 3, c + 6, &CKorvaner::GroupeModulationFiltre, f);      // FM1..FM3, RM
        plage(408 + f, 408 + f, &CKorvaner::GroupeFiltre, f);            // type
        plage(449 + 4 * f, 450 + 4 * f, &CKorvaner::GroupeFiltre, f);    // selector, keyboard follow
        plage(451 + 4 * f, 451 + 4 * f, &CKorvaner::GroupeRangeeFiltre, f);
        plage(452 + 4 * f, 452 + 4 * f, &CKorvaner::GroupeModulationFiltre, f);
    }

    // Oscillators.
    for (int k = 0; k < 9; ++k)
    {
        const int b = 61 + 11 * k;
        plage(b, b + 3, &CKorvaner::GroupeOscillateur, k);
        plage(b + 4, b + 8, &CKorvaner::GroupeFmOscillateur, k);
        plage(b + 9, b + 10, &CKorvaner::GroupePwmOscillateur, k);
        plage(391 + k, 391 + k, &CKorvaner::GroupeOscillateur, k);
        plage(400 + k, 400 + k, &CKorvaner::GroupeOscillateur, k);
        plage(496 + 3 * k, 496 + 3 * k, &CKorvaner::GroupeOscillateur, k);
        plage(497 + 3 * k, 497 + 3 * k, &CKorvaner::GroupeRangeeOscillateur, k);
        plage(498 + 3 * k, 498 + 3 * k, &CKorvaner::GroupeOscillateur, k);
    }

    // Modulation sources.
    for (int l = 1; l <= 2; ++l)
    {
        plage(224 + 6 * (l - 1), 229 + 6 * (l - 1), &CKorvaner::GroupeLfo, l);
        plage(384 + l, 384 + l, &CKorvaner::GroupeLfo, l);
    }
    plage(236, 242, &CKorvaner::GroupeSequenceur, 0);
    plage(387, 388, &CKorvaner::GroupeSequenceur, 0);
    plage(718, 718, &CKorvaner::GroupeSequenceur, 0);
    for (int s = 0; s < 8; ++s)
    {
        plage(249 + 3 * s, 251 + 3 * s, &CKorvaner::GroupePasSequenceur, s);
        plage(360 + s, 360 + s, &CKorvaner::GroupePasSequenceur, s);
        plage(722 + 4 * s, 724 + 4 * s, &CKorvaner::GroupePasSequenceur, s); // the fourth is a cable
    }
    plage(358, 358, &CKorvaner::GroupeBoutonSequenceur, 0);
    plage(359, 359, &CKorvaner::GroupeBoutonSequenceur, 1);
    for (int b = 0; b < 11; ++b)
        plage(368 + b, 368 + b, &CKorvaner::GroupeBoutonSequenceur, 2 + b);
    plage(245, 248, &CKorvaner::GroupeJoysticks, 0);
    for (int s = 1; s <= 4; ++s)
    {
        plage(294 + 2 * (s - 1), 295 + 2 * (s - 1), &CKorvaner::GroupeSuiveur, s);
        plage(757 + s, 757 + s, &CKorvaner::GroupeSuiveur, s);
    }
    for (int s = 1; s <= 2; ++s)
    {
        plage(302 + 2 * (s - 1), 303 + 2 * (s - 1), &CKorvaner::GroupeSample, s);
        plage(378 + s, 378 + s, &CKorvaner::GroupeSample, s);
    }
    plage(707, 709, &CKorvaner::GroupeDelaiTrigg, 0);

    // Voices, keyboard and performance.
    plage(160, 160, &CKorvaner::GroupePortamento, 0);
    plage(357, 357, &CKorvaner::GroupePortamento, 0);
    plage(382, 383, &CKorvaner::GroupePortamento, 0);
    plage(243, 243, &CKorvaner::GroupeBend, 0);
    plage(244, 244, &CKorvaner::GroupeMolette, 0);
    plage(315, 315, &CKorvaner::GroupeDesaccord, 0);
    plage(381, 381, &CKorvaner::GroupeModeJeu, 0);
    plage(342, 343, &CKorvaner::GroupeVolumeGeneral, 0);
    plage(344, 345, &CKorvaner::GroupePlagesBend, 0);
    plage(356, 356, &CKorvaner::GroupeLa440, 0);
    for (int z = 0; z < 4; ++z)
        plage(468 + 7 * z, 474 + 7 * z, &CKorvaner::GroupeZone, z);
    plage(798, 798, &CKorvaner::GroupeNbrVoies, 0);

    // Mixer and processors.
    for (int v = 0; v < 16; ++v)
    {
        plage(190 + v, 190 + v, &CKorvaner::GroupeVoieMixe, v);
        plage(206 + v, 206 + v, &CKorvaner::GroupeVoieMixe, v);
        if (v > 0)
            plage(525 + v, 525 + v, &CKorvaner::GroupeVoieMixe, v);
        plage(541 + v, 541 + v, &CKorvaner::GroupeVoieMixe, v);
        plage(557 + v, 557 + v, &CKorvaner::GroupeVoieMixe, v);
    }
    plage(222, 223, &CKorvaner::GroupeNoise, 0);
    plage(306, 309, &CKorvaner::GroupeRingMod, 0);
    plage(390, 390, &CKorvaner::GroupeRingMod, 0);
    plage(310, 314, &CKorvaner::GroupeBodshift, 0);
    plage(389, 389, &CKorvaner::GroupeBodshift, 0);
    plage(316, 317, &CKorvaner::GroupeVoyelle, 0);
    for (int b = 0; b < 4; ++b)
    {
        plage(318 + 3 * b, 320 + 3 * b, &CKorvaner::GroupeBandeFormant, b);
        plage(330 + 3 * b, 332 + 3 * b, &CKorvaner::GroupeBandeFormant, b);
    }

    // Output buses and their effects.
    plage(161, 162, &CKorvaner::GroupePans, 0);
    plage(163, 188, &CKorvaner::GroupeBancsFiltres, 0);
    plage(352, 353, &CKorvaner::GroupeBancsFiltres, 0);
    plage(524, 525, &CKorvaner::GroupeBancsFiltres, 0);
    plage(189, 189, &CKorvaner::GroupeVolumeBanc, 0);
    plage(814, 814, &CKorvaner::GroupeResetBanc, 0);
    plage(346, 347, &CKorvaner::GroupeBusChorus, 0);
    plage(281, 285, &CKorvaner::GroupeChorus, 0);
    plage(287, 287, &CKorvaner::GroupeChorus, 0);
    plage(348, 348, &CKorvaner::GroupeChorus, 0);
    plage(286, 286, &CKorvaner::GroupeDirect, 0);
    plage(288, 293, &CKorvaner::GroupePhaser, 0);
    plage(349, 349, &CKorvaner::GroupePhaser, 0);
    plage(424, 424, &CKorvaner::GroupeSelecteurEffet, 0);
    plage(273, 280, &CKorvaner::GroupeDelai, 0);
    plage(350, 351, &CKorvaner::GroupeDelai, 0);
    plage(384, 384, &CKorvaner::GroupeDelai, 0);

    // Cables: the indices of 573..797 that carry an input jack.
    plage(573, 695, &CKorvaner::GroupeConnexion, 0);
    plage(699, 706, &CKorvaner::GroupeConnexion, 0);
    plage(710, 717, &CKorvaner::GroupeConnexion, 0);
    plage(719, 721, &CKorvaner::GroupeConnexion, 0);
    for (int s = 0; s < 8; ++s)
        plage(725 + 4 * s, 725 + 4 * s, &CKorvaner::GroupeConnexion, 0);
    plage(754, 757, &CKorvaner::GroupeConnexion, 0);
    plage(762, 797, &CKorvaner::GroupeConnexion, 0);

    // Preset selectors and the editor's three-oscillator drivers.
    plage(696, 696, &CKorvaner::GroupeSelecteurFichier, 0);
    plage(697, 697, &CKorvaner::GroupeSelecteurBanque, 0);
    plage(698, 698, &CKorvaner::GroupeSelecteurInstrument, 0);
    for (int bloc = 0; bloc < 3; ++bloc)
        plage(930 + 42 * bloc, 944 + 42 * bloc, &CKorvaner::GroupePilote, 3 * bloc);
    return t;
}

const CKorvaner::TableAiguillage CKorvaner::sAiguillage = CKorvaner::ConstruitAiguillage();

float CKorvaner::P(int index) const
{
    return programme_->valeurs[SlotParametre(index)];
}

void CKorvaner::Envoie(long code)
{
    if (moteur_)
        moteur_->Parametrage(&commande_, code);
}

float CKorvaner::getParameter(int index)
{
    const int slot = SlotParametre(index);
    if (slot < 0)
        return 0.0f;
    if (Direct())
        return programme_->valeurs[slot];
    if (!audioActif_.load(std::memory_order_acquire))
    {
        PriseMoteur prise(*this);
        if (prise.Ok())
            return programme_->valeurs[slot];
    }
    float attente = 0.0f;
    if (attentes_.Lit(index, &attente))
        return attente;
    return miroir_[static_cast<size_t>(slot)].load(std::memory_order_relaxed);
}

void CKorvaner::RouteParametre(int index, float value)
{
    // Read unsigned, a negative index is as far out of range as a large one.
    if (static_cast<uint32_t>(index) <= static_cast<uint32_t>(kDernierIndexRoute))
    {
        const int slot = SlotParametre(index);
        float stockee = value;
        if (slot >= 0)
        {
            if (EstNormalisee(index))
                stockee = ValeurAdmise(index, value, programme_->valeurs[slot]);
            programme_->valeurs[slot] = stockee;
        }
        const Aiguillage& a = sAiguillage[static_cast<size_t>(index)];
        if (a.action)
            (this->*a.action)(index, stockee, a.n);
    }
}

void CKorvaner::getParameterName(int index, char* text)
{
    if (const char* nom = NomCourt(index))
        std::snprintf(text, kTailleTexteHote, "%s", nom);
    else
        std::snprintf(text, kTailleTexteHote, "param %d", index);
}

void CKorvaner::getParameterLabel(int, char* label)
{
    std::snprintf(label, kTailleTexteHote, " %%");
}

// The normalised value as stored, though the label says percent.
void CKorvaner::getParameterDisplay(int index, char* text)
{
    std::snprintf(text, kTailleTexteHote, "%.4f", static_cast<double>(getParameter(index)));
}

const char* CKorvaner::ParamToValue(int index)
{
    if (Direct() || !audioActif_.load(std::memory_order_acquire))
    {
        PriseMoteur prise(*this);
        EcritTexteValeur(*programme_, index, texteParametre_, kTailleTexteParametre);
        return texteParametre_;
    }
    // Another thread reads the published state, never the live record.
    ParamProgramme copie;
    for (int slot = 0; slot < kNbrSlots; ++slot)
        copie.valeurs[slot] = miroir_[static_cast<size_t>(slot)].load(std::memory_order_relaxed);
    EcritTexteValeur(copie, index, texteParametre_, kTailleTexteParametre);
    return texteParametre_;
}

const char* CKorvaner::ParamName(int index)
{
    std::snprintf(texteParametre_, kTailleTexteParametre, "%s", NomLongParametre(index));
    return texteParametre_;
}

bool CKorvaner::TestParametreMidi(int index)
{
    return index < kNbrParametresMidi;
}

void CKorvaner::TransformIndexToIndexGeneral(long* general, long index, long)
{
    *general = index;
}

void CKorvaner::TransformIndexGeneralToIndex(long general, long* index, long* kind, long* sub)
{
    *sub = 0;
    *kind = general < kNbrParametresHote ? kTypeIndexHote : kTypeIndexInterne;
    *index = general;
}
