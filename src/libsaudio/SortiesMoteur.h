#pragma once
#include "SortiesModule.h"

// The engine's own outputs (keyboard, controllers, pads, external triggers,
// end-of-sound triggers, host input and final mix), numbered by output type.
// Per-voice types have a buffer per voice slot; single types hand the same
// buffer to every voice slot.
class SortiesMoteur
{
public:
    static constexpr long kTypeGate = 0;            // key gate, per voice
    static constexpr long kTypeRelease = 1;         // key-release trigger
    static constexpr long kTypeZoneTrigg1 = 2;      // zone triggers 2..5
    static constexpr long kTypeZoneValeur1 = 6;     // zone values 6..9, block-rate
    static constexpr long kTypeMolette = 16;        // modulation wheel, single
    static constexpr long kTypeVelocite = 17;
    static constexpr long kTypePression = 18;       // aftertouch
    static constexpr long kTypePad1 = 19;           // pads 19..22, single
    static constexpr long kTypeTransport1 = 23;     // transport triggers 23, 24
    static constexpr long kTypeTransport2 = 24;
    static constexpr long kTypeFin1 = 25;           // end-of-sound trigger of bus 1
    static constexpr long kTypeFin2 = 32;           // end-of-sound trigger of bus 2
    static constexpr long kTypeExterneGauche = 33;  // host input, single, audio-rate
    static constexpr long kTypeExterneDroite = 34;
    static constexpr long kTypeMixGauche = 35;      // final mix, single, audio-rate
    static constexpr long kTypeMixDroite = 36;
    static constexpr long kNbrTypes = 37;

    static bool Existe(long type) { return type >= 0 && type < kNbrTypes && !(type >= 10 && type <= 15) && !(type >= 26 && type <= 31); }
    static bool EstUnique(long type);   // one buffer for all voices
    static bool EstTrigger(long type);

    void Init(long nbrEchGarde, long nbrEchSynthese);
    void Fin() { sorties_.Fin(); }
    // Lists the per-voice slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }

    // Counts one more user; null (and nothing counted) for a type that does not exist.
    BufferAudio* GetAdrOutput(long type, long voie);
    void LibereAdrOutput(long type, long voie);

    bool Pris(long type) const { return Existe(type) && sorties_.PortPris(type); }
    // The buffer without counting; per-voice buffers of one type are contiguous.
    BufferAudio* Buffer(long type, long voie) { return sorties_.Buffer(type, EstUnique(type) ? 0 : voie); }
    void Efface(long type, long voie) { sorties_.Efface(type, EstUnique(type) ? 0 : voie); }
    void DeplaceHistorique(long type) { sorties_.DeplaceHistorique(type, 0); }

private:
    SortiesModule sorties_;
};
