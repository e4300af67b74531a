#include "CBitmap.h"

#include "CBitmapResources.h"
#include "CDrawContext.h"

namespace VSTGUI
{
CBitmap::CBitmap(int id) : id_(id), image_(CBitmapResources::Charge(id))
{
}

void CBitmap::draw(CDrawContext* ctx, const CRect& dest, const CPoint& offset)
{
    if (ctx != nullptr)
        ctx->drawImage(image_, dest, offset);
}

void CBitmap::drawTransparent(CDrawContext* ctx, const CRect& dest, const CPoint& offset)
{
    if (ctx == nullptr)
        return;
    ctx->drawImage(aTransparente_ ? imageCle_ : image_, dest, offset);
}

void CBitmap::drawAlphaBlend(CDrawContext* ctx, const CRect& dest, const CPoint& offset, unsigned char alpha)
{
    if (ctx != nullptr)
        ctx->drawImage(image_, dest, offset, static_cast<float>(alpha) / 255.0f);
}

void CBitmap::setTransparentColor(const CColor& c)
{
    // Every style made on a shared image keys it again with the same colour:
    // the image does not change, nor does the keyed copy.
    if (aTransparente_ && transparente_ == c && imageCle_.isValid())
        return;
    transparente_ = c;
    aTransparente_ = true;
    if (!image_.isValid())
        return;
    // Keyed once here, so that drawing stays a plain image copy.
    imageCle_ = image_.createCopy();
    const juce::Image::BitmapData pixels(imageCle_, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < imageCle_.getHeight(); ++y)
        for (int x = 0; x < imageCle_.getWidth(); ++x)
        {
            const juce::Colour p = pixels.getPixelColour(x, y);
            if (p.getRed() == c.red && p.getGreen() == c.green && p.getBlue() == c.blue)
                pixels.setPixelColour(x, y, juce::Colours::transparentBlack);
        }
}

void CBitmap::forget()
{
    if (--references_ <= 0)
        delete this;
}
} // namespace VSTGUI
