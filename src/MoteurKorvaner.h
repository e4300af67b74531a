#pragma once
#include "ParamModZelk.h"

// The one road from the plug-in to the voice engine. Every engine command,
// cable change and engine read-back of the parameter model and its shell goes
// through this interface and nowhere else, so that the shell can later carry
// commands made on other threads (automation, editor) over to the audio
// thread without touching the parameter groups, and tests can record exactly
// what the engine was told.
class MoteurKorvaner
{
public:
    virtual ~MoteurKorvaner() = default;

    // Allocates the engine for 44100 Hz and 3 voices; called once.
    virtual void Init(ParamModZelk* record) = 0;
    // All notes off, envelopes and bus effects reset; cables and settings stay.
    virtual void PanicReStart() = 0;
    // Back to the state Init left: every module's state, smoothed values,
    // phases and random generators as a new engine has them. An engine
    // that keeps no playing state of its own needs only the panic.
    virtual void Reinitialise(ParamModZelk* record)
    {
        (void)record;
        PanicReStart();
    }
    // Applies the command `code` from the fields of `record`.
    virtual void Parametrage(ParamModZelk* record, long code) = 0;
    // Plugs output jack 0..158 into input jack 0..204 when the input is free.
    virtual void ValideConnection(long output, long input) = 0;
    // Removes the cable of an input jack, if it has one.
    virtual void LibereConnectionEntree(long input) = 0;
    // The output jack feeding an input jack, -1 when none.
    virtual long RetourneConnectionEntree(long input) = 0;
    // Commits the memory of the first n voice slots and returns the count
    // committed; a count the audio thread asked for plays in full from the
    // next block. Never on the audio thread. An engine that commits nothing
    // ahead has nothing to do.
    virtual long EngageVoies(long n) { return n; }
    // Commits what the audio thread asked for and could not play yet for
    // want of committed memory; returns the count committed, 0 when nothing
    // waited. One call, so that an engine renewed meanwhile on another
    // thread is never read half made. Never on the audio thread.
    virtual long EngageVoiesEnAttente() { return 0; }
    // Commits the delay lines of the bus effects in `masque`
    // (lignes_effets::Bit) so that they run from the first block that has
    // them on. Never on the audio thread. An engine that commits nothing
    // ahead has nothing to do.
    virtual void EngageLignes(unsigned masque) { (void)masque; }
    // Commits the lines of the effects the audio thread found switched on
    // without them, which it passes over meanwhile. Never on the audio
    // thread.
    virtual void EngageLignesEnAttente() {}
    // Whether the audio thread asked for memory (a voice count, an effect's
    // lines) that is not committed yet. Lock-free, any thread.
    virtual bool EngagementsEnAttente() const { return false; }
    // What the audio thread calls (it must neither block nor allocate) when
    // a voice count or an effect's lines wait for their memory. Set while no
    // block renders.
    virtual void FixeReveilVoies(void (*reveil)(void* contexte), void* contexte)
    {
        (void)reveil;
        (void)contexte;
    }
    // The formant filter's current frequency (Hz), gain (dB) and resonance of band 0..3.
    virtual void GetFormantFilter(long band, float* freq, float* gain, float* res) = 0;
};
