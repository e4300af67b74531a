#include <gtest/gtest.h>

#include "CBitmap.h"
#include "CBitmapResources.h"
#include "ManifesteBitmaps.h"

// Every image of the manifest loads by its number with the size and frames
// its widgets expect, and green appears only as the exact transparent key.
TEST(BitmapsEmbarquees, EachIdLoadsWithItsSizeAndOnlyPureGreenIsGreen)
{
    for (const auto& e : bitmaps::kManifeste)
    {
        auto* b = new VSTGUI::CBitmap(e.id);
        EXPECT_EQ(b->getWidth(), e.largeur) << e.id;
        EXPECT_EQ(b->getHeight(), e.hauteurImage * e.images) << e.id;
        b->forget();

        const juce::Image image = VSTGUI::CBitmapResources::Charge(e.id);
        ASSERT_TRUE(image.isValid()) << e.id;
        int presqueVerts = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const juce::Colour p = image.getPixelAt(x, y);
                const bool vert = p.getRed() <= 8 && p.getGreen() >= 247 && p.getBlue() <= 8;
                const bool pur = p.getRed() == 0 && p.getGreen() == 255 && p.getBlue() == 0;
                presqueVerts += vert && !pur;
            }
        EXPECT_EQ(presqueVerts, 0) << e.id;
    }
}
