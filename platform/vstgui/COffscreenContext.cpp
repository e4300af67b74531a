#include "COffscreenContext.h"

#include <algorithm>

namespace VSTGUI
{
namespace
{
// A surface of at least one pixel, so that a panel of no size still has one.
int Cote(CCoord c)
{
    return static_cast<int>(std::max<CCoord>(1, c));
}
} // namespace

detail::SurfaceImage COffscreenContext::Cree(CCoord width, CCoord height, const CColor& background)
{
    detail::SurfaceImage s;
    s.image = juce::Image(juce::Image::ARGB, Cote(width), Cote(height), false);
    s.image.clear(s.image.getBounds(), juce::Colour(background.red, background.green, background.blue, background.alpha));
    s.graphics = std::make_unique<juce::Graphics>(s.image);
    return s;
}

COffscreenContext::COffscreenContext(CFrame*, CCoord width, CCoord height, const CColor& background)
    : detail::SurfaceImage(Cree(width, height, background)),
      CDrawContext(*graphics, CRect(0, 0, Cote(width), Cote(height)))
{
}

void COffscreenContext::copyFrom(CDrawContext* destination, const CRect& dest, const CPoint& source) const
{
    if (destination != nullptr)
        destination->drawImage(image, dest, source);
}
} // namespace VSTGUI
