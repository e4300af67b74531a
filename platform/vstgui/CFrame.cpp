#include "CFrame.h"

#include <algorithm>

#include "CDrawContext.h"
#include "CFrameFenetre.h"

namespace VSTGUI
{
CFrame::CFrame(const CRect& size, void* systemWindow) : CViewContainer(size), systemWindow_(systemWindow)
{
    setSize(size.width(), size.height());
    if (systemWindow_ != nullptr)
    {
        dessine();
        fenetre_ = std::make_unique<CFrameFenetre>(*this, systemWindow_);
    }
}

CFrame::~CFrame()
{
    fenetre_.reset();
    removeAll(true);
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    CRect r = getViewSize();
    r.right = r.left + width;
    r.bottom = r.top + height;
    setViewSize(r);
    setMouseableArea(r);
    image_ = juce::Image(juce::Image::ARGB, static_cast<int>(std::max<CCoord>(1, width)),
                         static_cast<int>(std::max<CCoord>(1, height)), true);
    if (fenetre_)
        fenetre_->setSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

const juce::Image& CFrame::dessine(bool tout)
{
    juce::Graphics g(image_);
    CDrawContext ctx(g, CRect(0, 0, image_.getWidth(), image_.getHeight()));
    if (tout)
        draw(&ctx);
    else
        drawDirty(&ctx);
    return image_;
}

void CFrame::idle()
{
    dessine(false);
    if (fenetre_)
        fenetre_->repaint();
}
} // namespace VSTGUI
