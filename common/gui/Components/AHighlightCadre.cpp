#include "AHighlightCadre.h"

#include "APanel.h"
#include "CDrawContext.h"
#include "PopupLook.h"

void AHighlightCadre::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    if (!hovered_)
        return;
    ctx->setFrameColor(VSTGUI::kWhiteCColor);
    ctx->drawRect(rectangleA(x, y), VSTGUI::kDrawStroked);
}

bool AHighlightCadre::mouseMoved(int, int)
{
    hovered_ = true;
    repaint();
    return true;
}

bool AHighlightCadre::mouseExited()
{
    hovered_ = false;
    // The outline lies over what the panel draws: the panel repaints it away.
    if (APanel* p = popups::panneauDe(*this))
        p->repaint();
    return true;
}
