/*
 * Checks CBitmap against images put into CBitmapResources by number: an unknown number gives an
 * empty bitmap that leaves the target untouched, and a registered strip is drawn through a source
 * offset that picks the frame. Each drawing goes into a COffscreenContext filled white, and pixels
 * are read back to see what was copied, what the exact transparent key left out, and that nothing
 * past the image edge was read.
 */
#include <gtest/gtest.h>

#include "CBitmap.h"
#include "CBitmapResources.h"
#include "COffscreenContext.h"

using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
// A two-frame strip 3 x 2 per frame: frame 0 red with one key-green and one
// almost-green pixel, frame 1 blue.
constexpr int kStrip = 64101;

void EnregistreStrip()
{
    // The last argument clears the image to transparent; 3 wide by 4 high makes two frames of 2
    // rows each.
    juce::Image image(juce::Image::ARGB, 3, 4, true);
    image.clear(juce::Rectangle<int>(0, 0, 3, 2), juce::Colour(255, 0, 0));
    image.clear(juce::Rectangle<int>(0, 2, 3, 2), juce::Colour(0, 0, 255));
    // The exact key green and, next to it, a green one step off, so the test can tell an exact
    // match from a near one.
    image.setPixelAt(0, 0, juce::Colour(0, 255, 0));
    image.setPixelAt(1, 0, juce::Colour(0, 254, 0));
    VSTGUI::CBitmapResources::Enregistre(kStrip, image);
}

juce::Colour Pixel(const VSTGUI::COffscreenContext& c, int x, int y)
{
    return c.getImage().getPixelAt(x, y);
}
} // namespace

TEST(CBitmap, UnknownIdIsEmptyAndDrawsNothing)
{
    // No image is registered under this number.
    VSTGUI::CBitmap* b = new VSTGUI::CBitmap(99999999);
    EXPECT_EQ(b->getWidth(), 0);
    EXPECT_EQ(b->getHeight(), 0);
    VSTGUI::COffscreenContext ctx(nullptr, 4, 4, VSTGUI::kWhiteCColor);
    b->draw(&ctx, CRect(0, 0, 4, 4));
    b->setTransparentColor(VSTGUI::kGreenKeyCColor);
    b->drawTransparent(&ctx, CRect(0, 0, 4, 4));
    // Neither draw nor drawTransparent touched the white target.
    EXPECT_EQ(Pixel(ctx, 1, 1), juce::Colours::white);
    b->forget();
}

TEST(CBitmap, FramesByOffsetTransparentKeyIsExactAndNothingOutsideIsRead)
{
    EnregistreStrip();
    VSTGUI::CBitmap* b = new VSTGUI::CBitmap(kStrip);
    EXPECT_EQ(b->getHeight(), 4);
    VSTGUI::COffscreenContext ctx(nullptr, 8, 8, VSTGUI::kWhiteCColor);

    // An offset of (0, 2) is one frame height down, so frame 1 (blue) lands at (0, 0).
    b->draw(&ctx, CRect(0, 0, 3, 2), CPoint(0, 2));
    EXPECT_EQ(Pixel(ctx, 0, 0), juce::Colour(0, 0, 255)) << "frame 1 at offset 1 x height";

    b->setTransparentColor(VSTGUI::kGreenKeyCColor);
    // With no offset, target (4, 4) reads source (0, 0), the pure key, and (5, 4) reads source (1,
    // 0), the near green.
    b->drawTransparent(&ctx, CRect(4, 4, 7, 6));
    EXPECT_EQ(Pixel(ctx, 4, 4), juce::Colours::white) << "pure green left out";
    EXPECT_EQ(Pixel(ctx, 5, 4), juce::Colour(0, 254, 0)) << "almost green drawn";
    EXPECT_EQ(Pixel(ctx, 6, 4), juce::Colour(255, 0, 0));

    // Beyond the image: only what exists is drawn, at its place.
    b->draw(&ctx, CRect(0, 5, 8, 8), CPoint(2, 3));
    // Offset (2, 3) maps target x 0..7 to source x 2..9 and rows 5..7 to source rows 3..5, so only
    // source (2, 3) exists and it is blue; (1, 5) and (0, 6) would read past the image and stay
    // white.
    EXPECT_EQ(Pixel(ctx, 0, 5), juce::Colour(0, 0, 255));
    EXPECT_EQ(Pixel(ctx, 1, 5), juce::Colours::white);
    EXPECT_EQ(Pixel(ctx, 0, 6), juce::Colours::white);
    b->forget();
}
