/*
 * Checks BitmapManager's shared bitmap cache: what a transparent request returns when a plain one
 * is already cached, and how registered editors keep the cache alive. The image comes from a test
 * resource registry that counts its loads, so a reload shows up as a higher count. forgetAll
 * starts and ends each test because the cache outlives the tests.
 */
#include <gtest/gtest.h>

#include "BitmapManager.h"
#include "CBitmap.h"
#include "CBitmapResources.h"

namespace
{
constexpr int kId = 64001;

void EnregistreImage()
{
    // A cleared 4 x 2 image with one green pixel at the origin.
    juce::Image image(juce::Image::ARGB, 4, 2, true);
    image.setPixelAt(0, 0, juce::Colour(0, 255, 0));
    VSTGUI::CBitmapResources::Enregistre(kId, image);
}
} // namespace

TEST(BitmapManager, TransparentAfterPlainReturnsThePlainBitmap)
{
    EnregistreImage();
    BitmapManager::forgetAll();
    VSTGUI::CBitmap* plain = BitmapManager::getBitmap(kId);
    // A plain bitmap already cached answers a transparent request as well. A transparent colour is
    // set only after forgetAll empties the cache.
    EXPECT_EQ(BitmapManager::getTransparentBitmap(kId), plain);
    EXPECT_FALSE(plain->aCouleurTransparente());
    EXPECT_EQ(plain->getWidth(), 4);
    BitmapManager::forgetAll();
    EXPECT_TRUE(BitmapManager::getTransparentBitmap(kId)->aCouleurTransparente());
    BitmapManager::forgetAll();
}

TEST(BitmapManager, CacheLastsUntilTheLastEditorUnregisters)
{
    EnregistreImage();
    BitmapManager::forgetAll();
    BitmapManager::regist();
    BitmapManager::regist();
    BitmapManager::getBitmap(kId);
    const int chargements = VSTGUI::CBitmapResources::NbrChargements();

    // After two registrations, one unregistration leaves the cache in place. The second empties
    // it, so the next request loads again.
    BitmapManager::unregist();
    BitmapManager::getBitmap(kId);
    EXPECT_EQ(VSTGUI::CBitmapResources::NbrChargements(), chargements) << "one editor remains: cached";

    BitmapManager::unregist();
    EXPECT_EQ(BitmapManager::nbrInscrits(), 0);
    BitmapManager::getBitmap(kId);
    EXPECT_EQ(VSTGUI::CBitmapResources::NbrChargements(), chargements + 1) << "emptied, then loaded again";
    BitmapManager::forgetAll();
}
