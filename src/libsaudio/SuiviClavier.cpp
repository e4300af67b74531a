#include "SuiviClavier.h"

void SuiviClavier::Init(const float* tableDemiTons, long nbrPoints)
{
    tableDemiTons_ = tableDemiTons;
    nbrPoints_ = nbrPoints;
    for (ZoneSuivi& z : zones_)
        z = ZoneSuivi{};
    for (long voie = 0; voie < kNbrVoiesMax; ++voie)
        InitSuivitClavier(voie);
}

void SuiviClavier::InitSuivitClavier(long voie)
{
    for (long z = 0; z < kNbrZones; ++z)
    {
        position_[z][voie] = kPositionCentre;
        valeur_[z][voie] = 0.0f;
    }
}

float SuiviClavier::MajSuivitClavier(float key, long voie, long zone)
{
    if (!EstZone(zone))
        return 0.0f;
    const ZoneSuivi& z = Zone(zone);
    float& position = position_[zone - 1][voie];
    float& valeur = valeur_[zone - 1][voie];
    position = kPositionCentre;
    valeur = 0.0f;
    if (z.pente != 0.0f)
    {
        const float seuil = static_cast<float>(z.seuil);
        const float k = key > seuil ? key : seuil;
        const float demiTons = z.pente * (k - static_cast<float>(z.pivot));
        position = kPositionCentre + demiTons;
        // The pivot key divides: with pivot 0 the quotient is infinite and the
        // limits below give +1 or -1 by the slope's sign.
        float u = (1.0f / static_cast<float>(z.pivot)) * demiTons;
        if (u != u)  // pivot 0 played at key 0: infinity times zero
            u = 0.0f;
        if (u > 1.0f)
            u = 1.0f;
        if (u < -1.0f)
            u = -1.0f;
        valeur = u;
    }
    return valeur;
}

float SuiviClavier::AppliqueSuiviClavier(float x, long zone, long voie) const
{
    if (!EstZone(zone))
        return x;
    float p = position_[zone - 1][voie];
    // Positions stay in the table with the parameter model's ranges; clamp
    // anyway so that no setting can read outside it.
    if (!(p > 0.0f))
        p = 0.0f;
    if (p > static_cast<float>(nbrPoints_ - 1))
        p = static_cast<float>(nbrPoints_ - 1);
    const long i = static_cast<long>(p);
    const float f = p - static_cast<float>(i);
    if (f == 0.0f || Zone(zone).quantise != 0)
        return x * tableDemiTons_[i];
    return x * ((1.0f - f) * tableDemiTons_[i] + f * tableDemiTons_[i + 1]);
}

bool SuiviClavier::DansPlageTrigger(long key, long zone) const
{
    if (!EstZone(zone))
        return false;
    const ZoneSuivi& z = Zone(zone);
    if (z.triggHaut >= z.triggBas)
        return key >= z.triggBas && key <= z.triggHaut;
    return key >= z.triggBas || key <= z.triggHaut;
}
