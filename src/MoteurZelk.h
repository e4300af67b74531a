#pragma once
#include <new>

#include "CModZelk.h"
#include "MoteurKorvaner.h"

// The plug-in's own voice engine behind the engine seam: each call goes
// straight to the engine, on the caller's thread, as the engine takes its
// commands and cables at any time, also while a block renders.
class MoteurZelk : public MoteurKorvaner
{
public:
    CModZelk& Zelk() { return zelk_; }

    void Init(ParamModZelk* record) override { zelk_.Init(record); }
    void PanicReStart() override { zelk_.PanicReStart(); }
    // A new engine in the same place: nothing its history left survives,
    // and the pointers the shell holds stay valid.
    void Reinitialise(ParamModZelk* record) override
    {
        zelk_.Fin();
        zelk_.~CModZelk();
        new (&zelk_) CModZelk();
        zelk_.Init(record);
    }
    void Parametrage(ParamModZelk* record, long code) override { zelk_.Parametrage(record, code); }
    void ValideConnection(long output, long input) override { zelk_.ValideConnection(output, input); }
    void LibereConnectionEntree(long input) override { zelk_.LibereConnectionEntree(input); }
    long RetourneConnectionEntree(long input) override { return zelk_.RetourneConnectionEntree(input); }
    void GetFormantFilter(long band, float* freq, float* gain, float* res) override
    {
        zelk_.GetFormantFilter(band, freq, gain, res);
    }

private:
    CModZelk zelk_;
};
