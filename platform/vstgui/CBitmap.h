#pragma once
#include <juce_graphics/juce_graphics.h>

#include "CColor.h"
#include "CRect.h"

namespace VSTGUI
{
class CDrawContext;

// An image loaded by its resource number. Shared by reference count:
// remember() takes a reference, forget() drops one and deletes the bitmap
// with the last. An unknown number gives a 0 x 0 bitmap that draws nothing.
class CBitmap
{
public:
    explicit CBitmap(int id);
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    CCoord getWidth() const { return image_.isValid() ? image_.getWidth() : 0; }
    CCoord getHeight() const { return image_.isValid() ? image_.getHeight() : 0; }
    int getResourceId() const { return id_; }
    // The image as keyed for transparent drawing (the plain one without a key).
    const juce::Image& getImage() const { return aTransparente_ ? imageCle_ : image_; }

    // The part of the image at `offset` into `dest`; never reads outside
    // the image.
    void draw(CDrawContext* ctx, const CRect& dest, const CPoint& offset = CPoint());
    // The same, pixels of exactly the transparent colour left out.
    void drawTransparent(CDrawContext* ctx, const CRect& dest, const CPoint& offset = CPoint());
    // The same, the whole image weighted by alpha (255 opaque).
    void drawAlphaBlend(CDrawContext* ctx, const CRect& dest, const CPoint& offset = CPoint(), unsigned char alpha = 128);

    void setTransparentColor(const CColor& c);
    CColor getTransparentColor() const { return transparente_; }
    bool aCouleurTransparente() const { return aTransparente_; }

    void remember() { ++references_; }
    void forget();
    int nbrReferences() const { return references_; }

private:
    ~CBitmap() = default;

    int id_;
    juce::Image image_;
    juce::Image imageCle_; // the image with the transparent colour keyed out
    CColor transparente_ = kGreenKeyCColor;
    bool aTransparente_ = false;
    int references_ = 1;
};
} // namespace VSTGUI
