#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AKeyboard.h"
#include "BitmapManager.h"
#include "COffscreenContext.h"
#include "CRecordingDrawContext.h"
#include "InstrumentTemoin.h"

namespace
{
using Notes = std::vector<std::pair<int, int>>;

// Mean luminance (0..255) of a rectangle of an image.
double Luminance(const juce::Image& image, int gauche, int haut, int droite, int bas)
{
    double somme = 0.0;
    for (int y = haut; y < bas; ++y)
        for (int x = gauche; x < droite; ++x)
        {
            const juce::Colour c = image.getPixelAt(x, y);
            somme += 0.2126 * c.getRed() + 0.7152 * c.getGreen() + 0.0722 * c.getBlue();
        }
    return somme / ((droite - gauche) * (bas - haut));
}

// The keyboard takes its images from the process's cache, which empties
// when the last registered editor leaves: the tests register as one.
class ClavierTest : public ::testing::Test
{
protected:
    void SetUp() override { BitmapManager::regist(); }
    void TearDown() override { BitmapManager::unregist(); }
};
} // namespace

TEST(AKeyboard, KeyUnderAPoint)
{
    const struct
    {
        int x, y, touche;
    } cas[] = {{10, 100, 0},  {10, 20, 1},   {70, 20, -1},  {800, 0, 60},  {-200, 20, 0}, {-10, 100, 0},
               {-30, 100, -1}, {-8, 20, -1}, {-7, 20, 1},   {40, 20, 3},   {90, 20, 6},   {150, 20, -1},
               {153, 100, 12}, {151, 100, 12}, {754, 100, 59}, {754, 20, -1}, {130, 100, 9}, {66, 100, 5}};
    for (const auto& c : cas)
        EXPECT_EQ(AKeyboard::keyAt(c.x, c.y), c.touche) << c.x << "," << c.y;
}

TEST_F(ClavierTest, ClicksAndDragsPlayOneNoteAtATime)
{
    InstrumentTemoin inst;
    AKeyboard clavier(&inst);
    clavier.mousePressed(10, 100, 2);
    clavier.mouseDragged(30, 100); // onto D
    clavier.mouseDragged(70, 20);  // a gap: D keeps sounding
    clavier.mouseReleased(70, 20);
    clavier.mousePressed(70, 20, 2); // nothing
    clavier.mouseReleased(70, 20);
    clavier.mousePressed(800, 100, 2);
    clavier.mouseReleased(800, 100);
    EXPECT_EQ(inst.notes, (Notes{{36, 64}, {36, 0}, {38, 64}, {38, 0}, {96, 64}, {96, 0}}));
}

TEST_F(ClavierTest, ClosingWithAKeyHeldLetsTheNoteGo)
{
    InstrumentTemoin inst;
    {
        AKeyboard clavier(&inst);
        clavier.mousePressed(10, 20, 2);
    }
    EXPECT_EQ(inst.notes, (Notes{{37, 64}, {37, 0}}));
}

TEST_F(ClavierTest, SetNoteOutsideTheKeysChangesNoFlagButRepaints)
{
    InstrumentTemoin inst;
    AKeyboard clavier(&inst);
    for (int note : {97, 35})
    {
        clavier.setUpToDate(true);
        clavier.setNote(note, true);
        EXPECT_FALSE(clavier.isUpToDate());
    }
    for (int k = 0; k < AKeyboard::kNbrTouches; ++k)
        EXPECT_FALSE(clavier.isHeld(k));
    clavier.setNote(36, true);
    EXPECT_TRUE(clavier.isHeld(0));
}

TEST_F(ClavierTest, AdjacentHeldWhitesUseTheThirdViewOnTheRight)
{
    InstrumentTemoin inst;
    AKeyboard clavier(&inst);
    clavier.setNote(36 + 12, true); // C of the second octave
    clavier.setNote(36 + 14, true); // D beside it
    clavier.setNote(36 + 17, true); // F alone
    VSTGUI::CRecordingDrawContext ctx(800, 130);
    clavier.paint(&ctx, 0, 0);
    auto source = [&](int gauche, int haut) {
        const std::string debut = "image " + std::to_string(gauche) + " " + std::to_string(haut) + " ";
        for (const std::string& a : ctx.appels)
            if (a.rfind(debut, 0) == 0)
                return std::stoi(a.substr(a.rfind(' ') + 1));
        return -1;
    };
    EXPECT_EQ(source(151, 0), 122);      // C held, B below it up
    EXPECT_EQ(source(151 + 21, 74), 96); // D held with C held
    EXPECT_EQ(source(151 + 64, 0), 122); // F held, E up
    EXPECT_EQ(source(151 + 43, 74), 0);  // E up
}

// What a player sees: white keys light and whole (their upper parts come
// from the background), black keys dark and on top, held keys lit.
TEST_F(ClavierTest, KeysLookLikeAKeyboardAndHeldKeysLight)
{
    InstrumentTemoin inst;
    AKeyboard clavier(&inst);
    clavier.setNote(36, true);      // lowest C
    clavier.setNote(36 + 1, true);  // C sharp
    clavier.setNote(36 + 16, true); // E of the second octave
    VSTGUI::COffscreenContext ecran(nullptr, AKeyboard::kLargeur, AKeyboard::kHauteur);
    clavier.paint(&ecran, 0, 0);
    const juce::Image& im = ecran.getImage();
    constexpr double kClair = 190.0, kSombre = 60.0, kEcartAllumee = 40.0;
    const struct
    {
        const char* touche;
        int gauche, haut, droite, bas;
        bool claire;
    } repos[] = {
        {"D lower", 24, 80, 40, 118, true},     {"E upper", 58, 8, 63, 70, true},
        {"G lower", 88, 80, 105, 118, true},    {"A lower", 109, 80, 126, 118, true},
        {"B upper", 146, 8, 149, 70, true},     {"D upper", 34, 8, 37, 70, true},
        {"top C", 757, 10, 773, 118, true},     {"D sharp", 40, 4, 55, 70, false},
        {"F sharp", 81, 4, 96, 70, false},      {"A sharp", 127, 4, 142, 70, false},
    };
    for (const auto& r : repos)
    {
        const double l = Luminance(im, r.gauche, r.haut, r.droite, r.bas);
        if (r.claire)
            EXPECT_GT(l, kClair) << r.touche;
        else
            EXPECT_LT(l, kSombre) << r.touche;
    }
    // Held keys against the same keys at rest.
    EXPECT_GT(Luminance(im, 16, 4, 31, 70), Luminance(im, 40, 4, 55, 70) + kEcartAllumee) << "C sharp";
    const auto bleu = [&](int x, int y) { return im.getPixelAt(x, y).getBlue(); };
    EXPECT_LT(bleu(10, 100) + kEcartAllumee, bleu(30, 100)) << "held C against D";
    EXPECT_LT(bleu(151 + 53, 100) + kEcartAllumee, bleu(151 + 30, 100)) << "held E against D";
}
