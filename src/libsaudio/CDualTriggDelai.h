#pragma once
#include <cstdint>

#include "BufferAudio.h"
#include "ContratModule.h"
#include "EntreeModule.h"
#include "ParamDualTriggDelai.h"
#include "SortiesModule.h"
#include "Voie.h"

// Two-channel gate delay per voice: each output gate rises a set number of
// blocks after its input gate rose and falls with it. The mode couples the
// channels: independent, both from input 1, or channel 2 counting only once
// channel 1 has fired.
class CDualTriggDelai
{
public:
    static constexpr long kEntree1 = 1;
    static constexpr long kEntree2 = 2;
    static constexpr long kSortie1 = 1;
    static constexpr long kSortie2 = 2;

    static constexpr long kCodeNbrVoies = 128;
    static constexpr long kCodeReglages = 130;

    static constexpr long kModeIndependant = 0;
    static constexpr long kModeParallele = 1;
    static constexpr long kModeChaine = 2;

    long Init(ParamDualTriggDelai* param, long code, long sampleRate);
    void Fin();
    // Lists the output slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }
    void ChgtFreq(float sampleRate) { frequenceEch_ = sampleRate; }
    long Parametrage(ParamDualTriggDelai* param, long code);
    long OnOff() const { return onOff_ ? 1 : 0; }

    void GestionDualTriggDelai();

    BufferAudio* GetAdrOutput(long port, long voie);
    // The engine passes the voice here; a user is taken from the module as a whole.
    void LibereAdrOutput(long port);
    void SetAdrBufferTriggInput(long port, BufferAudio* source, long voie);
    void LibereAdrTrigg(long port, long voie);

private:
    bool Canal(const BufferAudio* entree, int64_t* sortie, long& compteur, long delai, bool compte) const;
    EntreeModule* Entree(long port);

    SortiesModule sorties_;  // ports 0 and 1: outputs 1 and 2
    EntreeModule entree1_;
    EntreeModule entree2_;
    long compteur1_[kNbrVoiesMax] = {};
    long compteur2_[kNbrVoiesMax] = {};

    long nbrVoies_ = 1;
    float frequenceEch_ = 44100.0f;
    float delai1_ = 0.0f, delai2_ = 0.0f;  // as received
    long blocs1_ = 0, blocs2_ = 0;         // as whole blocks
    long mode_ = kModeIndependant;
    long utilisateurs_ = 0;
    bool onOff_ = false;
    bool effacementEnAttente_ = false;
};

static_assert(ContratModuleCommutable<CDualTriggDelai, ParamDualTriggDelai>::kSuivi);
