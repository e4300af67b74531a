#include "ADisplay.h"

#include <utility>

#include "ADisplayStyle.h"
#include "APanel.h"
#include "CBitmap.h"
#include "ComponentConstants.h"
#include "PopupLook.h"

ADisplay::ADisplay(ADisplayStyle* style, const char* text, bool assignable)
    : AAssignableComponent(assignable), style_(style)
{
    setBounds(0, 0, style->width, style->height);
    setText(text);
}

void ADisplay::setText(const char* text)
{
    // Read-outs are fed the same text again and again while idle: drawing
    // them only when it changes keeps an idle editor from repainting.
    std::string nouveau = popups::copie(text).substr(0, kTailleTexte);
    if (nouveau == text_)
        return;
    text_ = std::move(nouveau);
    repaint();
}

void ADisplay::setStyle(ADisplayStyle* style)
{
    style_ = style;
    repaint();
}

void ADisplay::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    if (!isVisible())
        return;
    VSTGUI::CRect r = rectangleA(x, y);
    if (style_->bitmap != nullptr)
        style_->bitmap->draw(ctx, r);
    else if (APanel* p = popups::panneauDe(*this))
        p->paintBack(ctx, r, VSTGUI::CPoint(x_, y_), composants::kAlphaOpaque);
    ctx->setFontColor(style_->color);
    ctx->setFont(style_->font);
    ctx->drawString(text_, r, style_->alignment);
}
