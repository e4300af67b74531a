#pragma once
#include <memory>

#include <juce_graphics/juce_graphics.h>

#include "CDrawContext.h"

namespace VSTGUI
{
class CFrame;

namespace detail
{
// The image and its graphics, built before the context that draws through
// them.
struct SurfaceImage
{
    juce::Image image;
    std::unique_ptr<juce::Graphics> graphics;
};
} // namespace detail

// An image to draw into, later copied to another context.
class COffscreenContext : private detail::SurfaceImage, public CDrawContext
{
public:
    // A width x height surface filled with `background`; the frame is only
    // the surface's owner of record.
    COffscreenContext(CFrame* frame, CCoord width, CCoord height, const CColor& background = kBlackCColor);

    // Draws the part of this surface at `source` into `dest` of `destination`.
    void copyFrom(CDrawContext* destination, const CRect& dest, const CPoint& source = CPoint()) const;
    const juce::Image& getImage() const { return image; }

private:
    static detail::SurfaceImage Cree(CCoord width, CCoord height, const CColor& background);
};
} // namespace VSTGUI
