// The factory of one build: compiled once per shared object, with
// KORVANE_EFFET 0 for the instrument and 1 for the effect.
#include "KorvanerZelk.h"

AudioEffect* createEffectInstance(audioMasterCallback host)
{
#if KORVANE_EFFET
    return CKorvaner::CreeInstance(host, kIdentiteEffet);
#else
    return CKorvaner::CreeInstance(host, kIdentiteInstrument);
#endif
}
