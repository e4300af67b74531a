#include <gtest/gtest.h>

#include <cmath>
#include <utility>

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

// A knob strip's pointer stands at the start of the style's arc in the
// first frame and at its end in the last (0 straight below the pivot,
// growing clockwise on screen).
TEST(BitmapsEmbarquees, KnobStripsSweepTheirArc)
{
    for (const auto& e : bitmaps::kManifeste)
    {
        if (e.motif != bitmaps::Motif::Bouton || e.largeur < 40)
            continue;
        const juce::Image image = VSTGUI::CBitmapResources::Charge(e.id);
        const float cx = static_cast<float>(e.centreX == bitmaps::kCentreMilieu ? e.largeur / 2 : e.centreX);
        const float cy = static_cast<float>(e.centreY == bitmaps::kCentreMilieu ? e.hauteurImage / 2 : e.centreY);
        const float r = 0.6f * static_cast<float>(std::min(e.largeur, e.hauteurImage)) / 2.0f;
        for (const auto& [image_, angle] : {std::pair{0, e.arcDebut}, std::pair{e.images - 1, e.arcFin}})
        {
            const int x = static_cast<int>(cx - r * std::sin(angle));
            const int y = static_cast<int>(cy + r * std::cos(angle)) + image_ * e.hauteurImage;
            EXPECT_GT(image.getPixelAt(x, y).getBrightness(), 0.9f) << e.id << " frame " << image_;
        }
    }
}
