#pragma once
#include <mutex>
#include <new>

#include "CModZelk.h"
#include "CodesZelk.h"
#include "MoteurKorvaner.h"

// The plug-in's own voice engine behind the engine seam: each call goes
// straight to the engine, on the caller's thread, as the engine takes its
// commands and cables at any time, also while a block renders.
class MoteurZelk : public MoteurKorvaner
{
public:
    CModZelk& Zelk() { return zelk_; }

    void Init(ParamModZelk* record) override
    {
        const std::lock_guard<std::mutex> verrou(engagement_);
        zelk_.Init(record);
        PoseReveil();
    }
    void PanicReStart() override { zelk_.PanicReStart(); }
    // A new engine in the same place: nothing its history left survives,
    // and the pointers the shell holds stay valid.
    void Reinitialise(ParamModZelk* record) override
    {
        const std::lock_guard<std::mutex> verrou(engagement_);
        zelk_.Fin();
        zelk_.~CModZelk();
        new (&zelk_) CModZelk();
        zelk_.Init(record);
        PoseReveil();
    }
    void Parametrage(ParamModZelk* record, long code) override
    {
        // A rate change resizes the effects' lines, which the loader may be
        // committing; it never comes from the audio thread.
        if (code == CodeZelk::kFrequenceEch)
        {
            const std::lock_guard<std::mutex> verrou(engagement_);
            zelk_.Parametrage(record, code);
            return;
        }
        zelk_.Parametrage(record, code);
    }
    void ValideConnection(long output, long input) override { zelk_.ValideConnection(output, input); }
    void LibereConnectionEntree(long input) override { zelk_.LibereConnectionEntree(input); }
    long RetourneConnectionEntree(long input) override { return zelk_.RetourneConnectionEntree(input); }
    void GetFormantFilter(long band, float* freq, float* gain, float* res) override
    {
        zelk_.GetFormantFilter(band, freq, gain, res);
    }

    long EngageVoies(long n) override
    {
        const std::lock_guard<std::mutex> verrou(engagement_);
        return zelk_.EngageVoies(n);
    }
    long EngageVoiesEnAttente() override
    {
        const std::lock_guard<std::mutex> verrou(engagement_);
        const long attente = zelk_.VoiesEnAttente();
        return attente > 0 ? zelk_.EngageVoies(attente) : 0;
    }
    void EngageLignes(unsigned masque) override
    {
        const std::lock_guard<std::mutex> verrou(engagement_);
        zelk_.EngageLignes(masque);
    }
    void EngageLignesEnAttente() override
    {
        const std::lock_guard<std::mutex> verrou(engagement_);
        zelk_.EngageLignesEnAttente();
    }
    bool EngagementsEnAttente() const override
    {
        return zelk_.VoiesEnAttente() > 0 || zelk_.LignesEnAttente() != 0;
    }
    void FixeReveilVoies(void (*reveil)(void* contexte), void* contexte) override
    {
        reveil_ = reveil;
        contexteReveil_ = contexte;
        PoseReveil();
    }

private:
    void PoseReveil()
    {
        zelk_.reveilVoies = reveil_;
        zelk_.contexteReveil = contexteReveil_;
    }

    CModZelk zelk_;
    // The loader may commit voices or lines while another thread renews the
    // engine in place or changes its rate: one waits for the other. The
    // audio thread never takes it.
    std::mutex engagement_;
    void (*reveil_)(void* contexte) = nullptr;
    void* contexteReveil_ = nullptr;
};
