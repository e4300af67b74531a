#pragma once
#include "MoteurZelk.h"

// The plug-in's own engine, for a target that restores a chunk twice per
// input: the input, which it plays, then the chunk the plug-in gave back,
// which it only reads back. A restore rebuilds the engine as new, and that
// rebuild (every module's buffers allocated and cleared again) is nearly all
// of an input's time, while nothing of it depends on the chunk. The restore
// that is never played keeps the engine and only silences it; the next
// input's restore rebuilds it, so every block played comes from a new
// engine and a finding replays from its input alone.
class MoteurRestaurationLue : public MoteurZelk
{
public:
    // The next restore is read back, not played: it keeps this engine.
    void GardeAuProchain() { garde_ = true; }

    void Reinitialise(ParamModZelk* record) override
    {
        if (!garde_)
        {
            MoteurZelk::Reinitialise(record);
            return;
        }
        garde_ = false;
        PanicReStart();
    }

private:
    bool garde_ = false;
};
