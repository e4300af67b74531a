/*
 * Paints the shared popup box and its text lines, and copies answered text into owned strings. It
 * also places a popup beside its control, choosing the side from the control's absolute position.
 */
#include "PopupLook.h"

#include "CDrawContext.h"

namespace popups
{
namespace
{
constexpr VSTGUI::CColor kFond{224, 208, 160, 255};
}

void dessineFond(VSTGUI::CDrawContext* ctx, int x, int y, int width, int height)
{
    ctx->setFillColor(kFond);
    ctx->setFrameColor(VSTGUI::kBlackCColor);
    // Right and bottom are inclusive, hence the minus one: a 100 by 20 box at (10, 5) ends at
    // (109, 24).
    ctx->drawRect(VSTGUI::CRect(x, y, x + width - 1, y + height - 1), VSTGUI::kDrawFilledAndStroked);
}

void dessineLigne(VSTGUI::CDrawContext* ctx, const std::string& text, int x, int width, int top, int bottom,
                  bool bold)
{
    ctx->setFontColor(VSTGUI::kBlackCColor);
    ctx->setFont(bold ? VSTGUI::kNormalFontSmallBold : VSTGUI::kNormalFontSmall);
    ctx->drawString(text, VSTGUI::CRect(x + kMargeGauche, top, x + width - kMargeDroite, bottom), VSTGUI::kLeftText);
}

std::string copie(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace popups

#include "AContainer.h"
#include "APanel.h"
#include "AWindow.h"

namespace popups
{
APanel* panneauDe(AComponent& control)
{
    AContainer* c = control.getContainer();
    return c != nullptr ? c->getPanel() : nullptr;
}

void place(AComponent& control, AWindow& popup, int limitX, int limitY)
{
    // Only the side test uses absolute positions; the result is in the same coordinates as the
    // control's getX and getY. With limitX 501, a control at absolute x 520 and x 300 puts a
    // 100-wide popup at x 200.
    const int x = control.getAbsolutePosX(true) >= limitX ? control.getX() - popup.getWidth()
                                                          : control.getX() + control.getWidth();
    const int y = control.getAbsolutePosY(true) >= limitY ? control.getY() - popup.getHeight()
                                                          : control.getY() + control.getHeight();
    popup.setLocation(x, y);
}
} // namespace popups
