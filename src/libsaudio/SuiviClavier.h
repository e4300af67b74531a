#pragma once
#include "Voie.h"
#include "ZoneSuivi.h"

// The four keyboard-follow zones: for each zone and voice slot, the key's
// position in the semitone table (pitch factor) and a value in -1..+1.
// Zones are numbered 1..4; any other number is ignored (factor 1).
class SuiviClavier
{
public:
    static constexpr long kNbrZones = 4;
    static constexpr float kPositionCentre = 508.0f;  // centre of the semitone table: factor 1

    // The semitone table (1017 points, 2^((i - 508)/12)), owned by the engine.
    void Init(const float* tableDemiTons, long nbrPoints);

    ZoneSuivi& Zone(long zone) { return zones_[zone - 1]; }
    const ZoneSuivi& Zone(long zone) const { return zones_[zone - 1]; }
    static bool EstZone(long zone) { return zone >= 1 && zone <= kNbrZones; }

    // Updates position and value of the voice for the key (glided or plain);
    // returns the value, 0 for a zone outside 1..4.
    float MajSuivitClavier(float key, long voie, long zone);
    // x times the zone's pitch factor for the voice; x for a zone outside 1..4.
    float AppliqueSuiviClavier(float x, long zone, long voie) const;
    // Whether the key lies in the zone's trigger range.
    bool DansPlageTrigger(long key, long zone) const;
    // Position 508 and value 0 for every zone of the voice.
    void InitSuivitClavier(long voie);

    float Position(long zone, long voie) const { return position_[zone - 1][voie]; }
    float Valeur(long zone, long voie) const { return valeur_[zone - 1][voie]; }

private:
    ZoneSuivi zones_[kNbrZones];
    float position_[kNbrZones][kNbrVoiesMax] = {};
    float valeur_[kNbrZones][kNbrVoiesMax] = {};
    const float* tableDemiTons_ = nullptr;
    long nbrPoints_ = 0;
};
