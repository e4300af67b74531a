// Patch-file side of CKorvaner: loading the current preset. Until the preset
// library and its parameter files exist, a preset is the default patch.
#include "KorvanerZelk.h"

long CKorvaner::ReadKorvaneParameter()
{
    if (moteur_)
        moteur_->PanicReStart();
    KorvanerDefaut();
    RafraichitListes();
    // The preset's parameter file would be read into the record here.
    setProgram(0);
    return 0;
}
