// The block renderer.
// Built once every module of the rack is on the branch.
#if __has_include("COscillateur.h") && __has_include("CAdsr.h") && __has_include("CSuperMixe.h") && __has_include("CBodshift.h") && __has_include("CChorus.h")
#include "CModZelk.h"

void CModZelk::Synthese(float* left, float* right)
{
    (void)left;
    (void)right;
}
#endif
