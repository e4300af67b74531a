/*
 * Draws lines, polygons, rectangles, ellipses, text and image parts onto a JUCE Graphics for the
 * widgets. The pen, colours, line width and font are kept as context state. The constructor saves
 * the graphics state and the destructor restores it, so clips and colours set through the context
 * end with it. setClipRect uses that saved state as its base, and path shapes are filled through
 * Remplit, which narrows the clip to the shape first.
 */
#include "CDrawContext.h"

#include <juce_graphics/juce_graphics.h>

namespace VSTGUI
{
namespace
{
constexpr const char* kNomFontePetite = "DejaVu Sans";

juce::Colour Couleur(const CColor& c)
{
    return juce::Colour(c.red, c.green, c.blue, c.alpha);
}

juce::Rectangle<float> Rectangle(const CRect& r)
{
    return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.width()),
            static_cast<float>(r.height())};
}

// Fills a path with the clip narrowed to the path's own bounds. The renderer
// sizes the coverage table of every filled shape by the clip's height, so a
// short cable segment drawn in the tall cable panel cost a table as tall as
// the panel, allocated and cleared for each of its lines; the pixels are the
// same either way.
void Remplit(juce::Graphics& g, const juce::Path& chemin)
{
    g.saveState();
    // Expanded by one pixel so antialiased edges just past the bounds survive; when the shape
    // misses the current clip, nothing is filled.
    if (g.reduceClipRegion(chemin.getBounds().getSmallestIntegerContainer().expanded(1)))
        g.fillPath(chemin);
    // Restored even when nothing was filled, so the next shape sees the full clip again.
    g.restoreState();
}
} // namespace

CDrawContext::CDrawContext(juce::Graphics& g, const CRect& surface) : g_(g), surface_(surface), clip_(surface)
{
    g_.saveState();
}

CDrawContext::~CDrawContext()
{
    g_.restoreState();
}

void CDrawContext::setClipRect(const CRect& clip)
{
    clip_ = clip;
    // Bounded to the surface, so a clip never reaches past it.
    clip_.bound(surface_);
    // A clip only ever shrinks in the graphics object: start again from the
    // state saved at construction.
    g_.restoreState();
    // Saved again at once, so the next setClipRect or the destructor still has the construction
    // state to restore.
    g_.saveState();
    g_.reduceClipRegion(static_cast<int>(clip_.left), static_cast<int>(clip_.top), static_cast<int>(clip_.width()),
                        static_cast<int>(clip_.height()));
}

CRect& CDrawContext::getClipRect(CRect& clip) const
{
    clip = clip_;
    return clip;
}

void CDrawContext::resetClipRect()
{
    setClipRect(surface_);
}

void CDrawContext::lineTo(const CPoint& p)
{
    drawLine(pen_, p);
    // The pen moves to the end point, so successive lineTo calls draw a connected polyline.
    pen_ = p;
}

void CDrawContext::drawLine(const CPoint& a, const CPoint& b)
{
    g_.setColour(Couleur(frame_));
    juce::Path trait;
    trait.addLineSegment({static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y)},
                         static_cast<float>(lineWidth_));
    Remplit(g_, trait);
}

void CDrawContext::drawPolygon(const CPoint* points, int count, CDrawStyle style)
{
    // Fewer than two points give no segment, so nothing is drawn.
    if (points == nullptr || count < 2)
        return;
    juce::Path chemin;
    chemin.startNewSubPath(static_cast<float>(points[0].x), static_cast<float>(points[0].y));
    for (int i = 1; i < count; ++i)
        chemin.lineTo(static_cast<float>(points[i].x), static_cast<float>(points[i].y));
    // Any style other than kDrawStroked fills and any other than kDrawFilled outlines, so a style
    // that is neither does both.
    if (style != kDrawStroked)
    {
        g_.setColour(Couleur(fill_));
        Remplit(g_, chemin);
    }
    if (style != kDrawFilled)
    {
        g_.setColour(Couleur(frame_));
        juce::Path contour;
        // The outline is built as its own path at the physical pixel scale and then filled, so it
        // too gets the narrowed clip.
        juce::PathStrokeType(static_cast<float>(lineWidth_))
            .createStrokedPath(contour, chemin, {}, g_.getInternalContext().getPhysicalPixelScaleFactor());
        Remplit(g_, contour);
    }
}

void CDrawContext::drawRect(const CRect& r, CDrawStyle style)
{
    CRect n = r;
    n.normalize();
    if (style != kDrawStroked)
    {
        g_.setColour(Couleur(fill_));
        g_.fillRect(Rectangle(n));
    }
    if (style != kDrawFilled)
    {
        g_.setColour(Couleur(frame_));
        g_.drawRect(Rectangle(n), static_cast<float>(lineWidth_));
    }
}

void CDrawContext::drawEllipse(const CRect& r, CDrawStyle style)
{
    CRect n = r;
    n.normalize();
    if (style != kDrawStroked)
    {
        g_.setColour(Couleur(fill_));
        g_.fillEllipse(Rectangle(n));
    }
    if (style != kDrawFilled)
    {
        g_.setColour(Couleur(frame_));
        g_.drawEllipse(Rectangle(n), static_cast<float>(lineWidth_));
    }
}

void CDrawContext::drawString(const std::string& text, const CRect& r, CHoriTxtAlign align)
{
    static const juce::Justification kAlignements[] = {juce::Justification::centredLeft,
                                                       juce::Justification::centred,
                                                       juce::Justification::centredRight};
    g_.setColour(Couleur(font_));
    // A font size of zero or less falls back to kTailleFontePetite.
    const int taille = police_.size > 0 ? police_.size : kTailleFontePetite;
    g_.setFont(juce::Font(kNomFontePetite, static_cast<float>(taille), police_.gras() ? juce::Font::bold : juce::Font::plain));
    // align is used directly as an index into the table, whose entries run left, centre, right.
    g_.drawText(juce::String::fromUTF8(text.c_str()), Rectangle(r), kAlignements[align], false);
}

void CDrawContext::drawImage(const juce::Image& image, const CRect& dest, const CPoint& source, float opacity)
{
    // The part of the image the destination asks for, never beyond its edges.
    CRect depuis(source, dest.width(), dest.height());
    // With source x 10, a destination 50 wide and an image 40 wide, the part runs from 10 to 40
    // and is 30 wide.
    depuis.bound(CRect(0, 0, image.getWidth(), image.getHeight()));
    if (depuis.isEmpty() || !image.isValid())
        return;
    // When the source starts left of the image, say at x -5, the part begins at 0 and the drawing
    // shifts right by 5, so each pixel lands where an unclipped copy would put it.
    const CCoord x = dest.left + (depuis.left - source.x);
    const CCoord y = dest.top + (depuis.top - source.y);
    g_.setOpacity(opacity);
    g_.drawImage(image, static_cast<int>(x), static_cast<int>(y), static_cast<int>(depuis.width()),
                 static_cast<int>(depuis.height()), static_cast<int>(depuis.left), static_cast<int>(depuis.top),
                 static_cast<int>(depuis.width()), static_cast<int>(depuis.height()));
    // Opacity is reset, so later drawing on the same graphics is opaque again.
    g_.setOpacity(1.0f);
}
} // namespace VSTGUI
