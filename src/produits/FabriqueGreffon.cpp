// The factory of one build: compiled once per shared object, with
// KORVANE_EFFET 0 for the instrument and 1 for the effect.
#include "BanqueUsine.h"
#include "KorvanerZelk.h"

AudioEffect* createEffectInstance(audioMasterCallback host)
{
    // On the first run the factory bank waits in the autoload folder for the
    // instance's autoloader; afterwards this finds it there and does nothing.
    BanqueUsine::Installe();
#if KORVANE_EFFET
    return CKorvaner::CreeInstance(host, kIdentiteEffet);
#else
    return CKorvaner::CreeInstance(host, kIdentiteInstrument);
#endif
}
