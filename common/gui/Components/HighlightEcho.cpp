/*
 * Turns echoed values into a highlight index. set may run on any thread and only flags a panel
 * repaint; honour, on the GUI thread, does the repaint.
 */
#include "HighlightEcho.h"

#include <cmath>

#include "APanel.h"
#include "PopupLook.h"

bool HighlightEcho::set(float value)
{
    // A value that names no index (NaN, out of range) removes the outline.
    const int i = std::isfinite(value) && value >= 0.0f && value < 1e6f ? static_cast<int>(value) : composants::kSansSurbrillance;
    // An unchanged index returns false before the flag is touched, so a repeated echo neither
    // repaints the control nor asks again for a panel repaint.
    if (index_.exchange(i, std::memory_order_acq_rel) == i)
        return false;
    if (i == composants::kSansSurbrillance)
        repaintParent_.store(true, std::memory_order_release);
    return true;
}

void HighlightEcho::honour(AComponent& control)
{
    if (repaintParent_.exchange(false, std::memory_order_acq_rel))
        if (APanel* p = popups::panneauDe(control))
            p->repaint();
}
