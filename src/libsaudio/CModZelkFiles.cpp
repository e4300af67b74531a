// Input rings, output queue and restart.
// Built once every module of the rack is on the branch.
#if __has_include("COscillateur.h") && __has_include("CAdsr.h") && __has_include("CSuperMixe.h") && __has_include("CBodshift.h") && __has_include("CChorus.h")
#include "CModZelk.h"

long CModZelk::EntreeEchantillons(float* left, float* right, long n)
{
    (void)left;
    (void)right;
    (void)n;
    return 0;
}

long CModZelk::SortieEchantillons(float* left, float* right, long* count, long* more)
{
    (void)left;
    (void)right;
    (void)count;
    (void)more;
    return 0;
}

long CModZelk::SortieEchantillonsAdd(float* left, float* right, long* count, long* more)
{
    (void)left;
    (void)right;
    (void)count;
    (void)more;
    return 0;
}

long CModZelk::TestFifoSortie() { return 0; }

void CModZelk::ReStart() {}

void CModZelk::PanicReStart() {}
#endif
