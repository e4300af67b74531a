/*
 * Holds which drawn cables are shown; every setter raises the changed flag, which makes the cable
 * set repaint its whole panel on the next draw.
 */
#include "CableDisplayFilter.h"

#include "Cable.h"

// The flavor's offset from kFlavorOscillator picks the bit: kFlavorOscillator + 2 gives 1 << 2 =
// 4, the green bit.
int CableDisplayFilter::MaskOf(int flavor)
{
    if (flavor < Cable::kFlavorOscillator || flavor > Cable::kFlavorOther)
        return 0;
    return 1 << (flavor - Cable::kFlavorOscillator);
}

void CableDisplayFilter::maskColor(int bits)
{
    colorMask_ |= bits;
    changed_ = true;
}

void CableDisplayFilter::unmaskColor(int bits)
{
    colorMask_ &= ~bits;
    changed_ = true;
}

void CableDisplayFilter::setAll(bool all)
{
    all_ = all;
    changed_ = true;
}

void CableDisplayFilter::setSolo(bool solo)
{
    solo_ = solo;
    changed_ = true;
}

// Solo overrides all, and all overrides the mask; a flavor with no mask bit is hidden unless one
// of those two modes is on.
bool CableDisplayFilter::isFiltered(const Cable* cable) const
{
    if (solo_)
        return cable != selectedCable_;
    if (all_)
        return false;
    const int bit = MaskOf(cable->getFlavor());
    return bit == 0 || (colorMask_ & bit) != 0;
}
