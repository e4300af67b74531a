#pragma once
// The two ways a thread may drive a CKorvaner's engine directly: holding the
// loading handshake (PriseMoteur, any thread but the audio thread) or being
// inside the audio callback (ContexteAudio). Private to the plug-in's sources.
#include "KorvanerZelk.h"

namespace korvaner_fil
{
// The instance this thread may drive directly, and whether this thread is
// inside its audio callback (rather than holding the loading handshake).
extern thread_local const CKorvaner* sDirect;
extern thread_local bool sAudio;
} // namespace korvaner_fil

// Holds the engine for a thread other than the audio thread: the loading
// handshake, or nothing when this thread already may drive the engine.
// Publishes the record to outside readers when it lets go.
class CKorvaner::PriseMoteur
{
public:
    explicit PriseMoteur(CKorvaner& k) : k_(k)
    {
        if (k.Direct())
        {
            ok_ = true;
            return;
        }
        ok_ = k.verrou_.Prend();
        if (!ok_)
            return;
        prise_ = true;
        precedent_ = korvaner_fil::sDirect;
        precedentAudio_ = korvaner_fil::sAudio;
        korvaner_fil::sDirect = &k;
        korvaner_fil::sAudio = false;
    }
    ~PriseMoteur()
    {
        if (!prise_)
            return;
        k_.PublieMiroir();
        korvaner_fil::sDirect = precedent_;
        korvaner_fil::sAudio = precedentAudio_;
        k_.verrou_.Rend();
    }
    PriseMoteur(const PriseMoteur&) = delete;
    PriseMoteur& operator=(const PriseMoteur&) = delete;
    bool Ok() const { return ok_; }

private:
    CKorvaner& k_;
    bool ok_ = false;
    bool prise_ = false;
    const CKorvaner* precedent_ = nullptr;
    bool precedentAudio_ = false;
};

// Marks the audio callback's thread as the engine's owner for its duration.
class CKorvaner::ContexteAudio
{
public:
    ContexteAudio(const CKorvaner& k, bool actif) : actif_(actif)
    {
        if (!actif_)
            return;
        precedent_ = korvaner_fil::sDirect;
        precedentAudio_ = korvaner_fil::sAudio;
        korvaner_fil::sDirect = &k;
        korvaner_fil::sAudio = true;
    }
    ~ContexteAudio()
    {
        if (!actif_)
            return;
        korvaner_fil::sDirect = precedent_;
        korvaner_fil::sAudio = precedentAudio_;
    }
    ContexteAudio(const ContexteAudio&) = delete;
    ContexteAudio& operator=(const ContexteAudio&) = delete;

private:
    bool actif_;
    const CKorvaner* precedent_ = nullptr;
    bool precedentAudio_ = false;
};
