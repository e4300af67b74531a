#pragma once
#include "BufferAudio.h"
#include "Voie.h"

// One input port of a per-voice module: a cable pointer per voice slot.
// An input never owns what it points to.
class EntreeModule
{
public:
    void Branche(BufferAudio* source, long voie) { slots_[voie] = source; }
    void Debranche(long voie) { slots_[voie] = nullptr; }
    void DebrancheTout()
    {
        for (auto& s : slots_)
            s = nullptr;
    }

    // What voice v reads: null when unplugged; slot 0's buffer when the source
    // is shared by all voices; else the voice's own buffer.
    const BufferAudio* Lit(long voie) const
    {
        const BufferAudio* p = slots_[voie];
        if (p == nullptr)
            return nullptr;
        const BufferAudio* p0 = slots_[0];
        if (p0 != nullptr && p0->sourceCommune == 1)
            return p0;
        return p;
    }

    bool EstBranche(long voie) const { return slots_[voie] != nullptr; }
    BufferAudio* Slot(long voie) const { return slots_[voie]; }

private:
    BufferAudio* slots_[kNbrVoiesMax] = {};
};
