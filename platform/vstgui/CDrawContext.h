#pragma once
#include <string>

#include "CColor.h"
#include "CRect.h"

namespace juce
{
class Graphics;
class Image;
} // namespace juce

namespace VSTGUI
{
enum CDrawStyle
{
    kDrawStroked = 0,
    kDrawFilled = 1,
    kDrawFilledAndStroked = 2
};

enum CHoriTxtAlign
{
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2
};

enum CFontId
{
    // DejaVu Sans, the toolkit's small font, and its bold cut.
    kNormalFontSmall = 0,
    kNormalFontSmallBold = 1
};

// Font styles, combined as bits.
constexpr int kPlainFace = 0;
constexpr int kBoldFace = 1;
// The small font's size when a look gives none, in pixels.
constexpr int kTailleFontePetite = 12;

// A font at a size and in a style: what a look asks its text to be drawn in.
struct CFontDesc
{
    CFontId id = kNormalFontSmall;
    int size = kTailleFontePetite; // pixels; 0 stands for kTailleFontePetite
    int style = kPlainFace;
    bool gras() const { return id == kNormalFontSmallBold || (style & kBoldFace) != 0; }
};

// Drawing on a surface, in the surface's pixels: clip rectangle, colours,
// lines, open polygons, rectangles, ellipses, text and images. Operations
// are virtual so that a recording context can stand in for tests.
class CDrawContext
{
public:
    // Draws through `g`, whose surface covers `surface`.
    CDrawContext(juce::Graphics& g, const CRect& surface);
    virtual ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    virtual void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    virtual void resetClipRect();

    virtual void setFrameColor(const CColor& c) { frame_ = c; }
    virtual void setFillColor(const CColor& c) { fill_ = c; }
    virtual void setFontColor(const CColor& c) { font_ = c; }
    CColor getFrameColor() const { return frame_; }
    CColor getFillColor() const { return fill_; }
    virtual void setLineWidth(CCoord width) { lineWidth_ = width; }
    // The small font at its standard size, or in a look's size and style.
    virtual void setFont(CFontId font) { setFont(CFontDesc{font, kTailleFontePetite, kPlainFace}); }
    virtual void setFont(const CFontDesc& font) { police_ = font; }
    CFontId getFont() const { return police_.id; }
    const CFontDesc& getFontDesc() const { return police_; }

    virtual void moveTo(const CPoint& p) { pen_ = p; }
    virtual void lineTo(const CPoint& p);
    virtual void drawLine(const CPoint& a, const CPoint& b);
    // Lines through the points in order; the last is not joined to the first.
    virtual void drawPolygon(const CPoint* points, int count, CDrawStyle style = kDrawStroked);
    virtual void drawRect(const CRect& r, CDrawStyle style = kDrawStroked);
    virtual void fillRect(const CRect& r) { drawRect(r, kDrawFilled); }
    virtual void drawEllipse(const CRect& r, CDrawStyle style = kDrawStroked);
    virtual void drawString(const std::string& text, const CRect& r, CHoriTxtAlign align = kCenterText);
    // `image` from `source` into `dest`, cut to the image and the clip.
    virtual void drawImage(const juce::Image& image, const CRect& dest, const CPoint& source, float opacity = 1.0f);

    const CRect& surface() const { return surface_; }

private:
    juce::Graphics& g_;
    CRect surface_;
    CRect clip_;
    CColor frame_ = kBlackCColor;
    CColor fill_ = kWhiteCColor;
    CColor font_ = kBlackCColor;
    CCoord lineWidth_ = 1;
    CFontDesc police_;
    CPoint pen_;
};
} // namespace VSTGUI
