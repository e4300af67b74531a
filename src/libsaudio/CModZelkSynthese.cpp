// The block renderer.
#include "CModZelk.h"

void CModZelk::Synthese(float* left, float* right)
{
    (void)left;
    (void)right;
}
