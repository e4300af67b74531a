#include "SortiesMoteur.h"

#include <vector>

bool SortiesMoteur::EstUnique(long type)
{
    return type == kTypeMolette || (type >= kTypePad1 && type <= kTypePad1 + 3) || (type >= kTypeExterneGauche && type <= kTypeMixDroite);
}

bool SortiesMoteur::EstTrigger(long type)
{
    return (type >= kTypeGate && type <= kTypeZoneTrigg1 + 3) || type == kTypeTransport1 || type == kTypeTransport2 ||
           type == kTypeFin1 || type == kTypeFin2;
}

void SortiesMoteur::Init(long nbrEchGarde, long nbrEchSynthese)
{
    std::vector<SortiesModule::Port> ports(kNbrTypes);
    for (long type = 0; type < kNbrTypes; ++type)
    {
        SortiesModule::Port& p = ports[type];
        const bool audio = type >= kTypeExterneGauche && type <= kTypeMixDroite;
        p.typeFlux = EstTrigger(type) ? kFluxTrigger : kFluxFlottant;
        p.lente = audio ? 0 : 1;
        // Transport and end-of-sound triggers live in slot 0 and are read from there.
        const bool triggerPartage = type == kTypeTransport1 || type == kTypeTransport2 || type == kTypeFin1 || type == kTypeFin2;
        p.sourceCommune = (EstUnique(type) || triggerPartage) ? 1 : 0;
    }
    sorties_.Init(ports, nbrEchGarde, nbrEchSynthese);
    // Releasing every voice drops the gate and key triggers of all 32 slots,
    // on the audio thread too (a play-mode change).
    sorties_.EngageTriggers();
}

BufferAudio* SortiesMoteur::GetAdrOutput(long type, long voie)
{
    if (!Existe(type))
        return nullptr;
    const long v = EstUnique(type) ? 0 : BorneVoie(voie, kNbrVoiesMax);
    return sorties_.Prend(type, v);
}

void SortiesMoteur::LibereAdrOutput(long type, long voie)
{
    if (!Existe(type))
        return;
    sorties_.Libere(type, EstUnique(type) ? 0 : BorneVoie(voie, kNbrVoiesMax));
}
