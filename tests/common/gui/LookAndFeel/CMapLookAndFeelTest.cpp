// The dialogs' look, drawn into images and read back pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <map>

#include <juce_gui_basics/juce_gui_basics.h>

#include "CMapLookAndFeel.h"

namespace
{
// The JUCE initialiser is declared before the look, so it is built first and torn down last:
// members are constructed in declaration order and destroyed in reverse.
class LookAndFeel : public testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce_;
    CMapLookAndFeel look;
};

// A one-colour image, so any pixel the look draws stands out against it.
juce::Image Blank(int w, int h, juce::Colour background)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    juce::Graphics(image).fillAll(background);
    return image;
}

// The highest of the three channels: 0 for black, 255 for white.
int Brightness(juce::Colour c)
{
    return std::max({c.getRed(), c.getGreen(), c.getBlue()});
}

// The brightest pixel of a column range, over the whole height.
int BrightestIn(const juce::Image& image, int fromX, int toX)
{
    // Scans columns fromX up to but not including toX, over every row.
    int best = 0;
    for (int x = fromX; x < toX; ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            best = std::max(best, Brightness(image.getPixelAt(x, y)));
    return best;
}

// Toggle "Abc", 100 x 20, white text on black.
juce::Image DrawToggle(CMapLookAndFeel& look, bool ticked, bool enabled)
{
    // Draws through the look directly, with the button neither highlighted nor held down (the two
    // false flags), so only the tick state and the enabled flag vary.
    juce::ToggleButton button("Abc");
    button.setSize(100, 20);
    button.setColour(juce::ToggleButton::textColourId, juce::Colours::white);
    button.setToggleState(ticked, juce::dontSendNotification);
    button.setEnabled(enabled);
    juce::Image image = Blank(100, 20, juce::Colours::black);
    juce::Graphics g(image);
    look.drawToggleButton(g, button, false, false);
    return image;
}
} // namespace

TEST_F(LookAndFeel, AToggleHasAnEightPixelTickBoxAndItsTextFromSeventeen)
{
    // The two images differ only in the tick, so every outline check runs on both; columns 4 to 11
    // inclusive are the eight pixels in the test's name.
    const juce::Image off = DrawToggle(look, false, true);
    const juce::Image on = DrawToggle(look, true, true);
    // Outline corners (4, 6) and (11, 13); nothing just outside.
    for (auto [x, y, lit] : {std::tuple{4, 6, true}, {11, 13, true}, {11, 6, true}, {3, 6, false}, {12, 13, false},
                             {4, 5, false}, {4, 14, false}})
    {
        EXPECT_EQ(Brightness(off.getPixelAt(x, y)) == 255, lit) << x << "," << y;
        EXPECT_EQ(Brightness(on.getPixelAt(x, y)) == 255, lit) << x << "," << y;
    }
    // Inside: empty when off; ticked, a filled square 3 pixels in.
    for (auto [x, y, filled] : {std::tuple{7, 9, true}, {8, 10, true}, {6, 9, false}, {7, 8, false}, {9, 10, false}})
    {
        // The unticked box is black inside. The ticked box has a 2 x 2 square from (7, 9) to (8,
        // 10), three pixels in from the outline's corner at (4, 6).
        EXPECT_EQ(Brightness(off.getPixelAt(x, y)), 0) << x << "," << y;
        EXPECT_EQ(Brightness(on.getPixelAt(x, y)) == 255, filled) << x << "," << y;
    }
    // The text: nothing between the box and x 17, something just after.
    EXPECT_EQ(BrightestIn(off, 12, 17), 0);
    EXPECT_GT(BrightestIn(off, 17, 30), 200);
}

TEST_F(LookAndFeel, ADisabledToggleDrawsItsTextAtHalfOpacity)
{
    const juce::Image image = DrawToggle(look, false, false);
    const int text = BrightestIn(image, 17, 100);
    // The brightest text pixel must lie between 120 and 135, around half of 255.
    EXPECT_GE(text, 120);
    EXPECT_LE(text, 135);
    EXPECT_EQ(Brightness(image.getPixelAt(4, 6)), 255) << "the box keeps its colour";
}

TEST_F(LookAndFeel, ASortedColumnsArrowPointsUpForwardsAndDownBackwards)
{
    juce::TableHeaderComponent header;
    constexpr int kW = 100, kH = 40;
    // The apex is the top row, 14, when sorted forwards, and the bottom row, 25, when sorted
    // backwards.
    for (auto [flag, apexRow] : {std::pair{juce::TableHeaderComponent::sortedForwards, 14},
                                 {juce::TableHeaderComponent::sortedBackwards, 25}})
    {
        juce::Image image(juce::Image::ARGB, kW, kH, true);
        juce::Graphics g(image);
        look.drawTableHeaderColumn(g, header, "", 1, kW, kH, false, false, flag);
        // Coverage per row and the columns the arrow covers.
        std::map<int, int> rows;
        int left = kW, right = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (image.getPixelAt(x, y).getAlpha() > 0)
                {
                    rows[y] += image.getPixelAt(x, y).getAlpha();
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_FALSE(rows.empty());
        // 35 % and 65 % of 40: rows 14 to 25.
        EXPECT_EQ(rows.begin()->first, 14);
        EXPECT_EQ(rows.rbegin()->first, 25);
        const int apex = rows[apexRow];
        const int base = rows[apexRow == 14 ? 25 : 14];
        // The row at the point covers less than a quarter of the row at the base.
        EXPECT_LT(apex * 4, base) << "the point is the narrow end";
        // Right edge 96, width 20, placed 1.25 widths left of the edge.
        EXPECT_EQ(left, 71);
        EXPECT_EQ(right, 90);
    }
}

TEST_F(LookAndFeel, HeaderBackgroundIsTheBackColourWithFaintColumnLines)
{
    juce::TableHeaderComponent header;
    // Columns 50 and 60 pixels wide end at x 49 and x 109, which is where the lines are expected.
    header.addColumn("one", 1, 50);
    header.addColumn("two", 2, 60);
    header.setSize(200, 20);
    // An RGB image, so the pixels read back carry no alpha of their own.
    juce::Image image(juce::Image::RGB, 200, 20, true);
    juce::Graphics g(image);
    look.drawTableHeaderBackground(g, header);
    const juce::Colour back = CMapLookAndFeel::kBackColor;
    // The line colour is the back colour with a faint white laid over it.
    const juce::Colour line = back.overlaidWith(juce::Colour(0x33ffffff));
    // Blending rounds either way by one step.
    auto near = [](juce::Colour a, juce::Colour b)
    {
        return std::abs(a.getRed() - b.getRed()) <= 1 && std::abs(a.getGreen() - b.getGreen()) <= 1
               && std::abs(a.getBlue() - b.getBlue()) <= 1;
    };
    // Pixels off the lines are exactly the back colour. (150, 19) is on the bottom row, past both
    // columns, so a line is expected along the bottom as well.
    EXPECT_EQ(image.getPixelAt(10, 5), back);
    EXPECT_TRUE(near(image.getPixelAt(49, 5), line));
    EXPECT_TRUE(near(image.getPixelAt(109, 5), line));
    EXPECT_EQ(image.getPixelAt(48, 5), back);
    EXPECT_EQ(image.getPixelAt(110, 5), back);
    EXPECT_TRUE(near(image.getPixelAt(150, 19), line));
}

TEST_F(LookAndFeel, AlertWindowsAndMenusShowForeTextOnTheBackColour)
{
    // The alert window is captured as a component snapshot, and without DISPLAY the test is
    // skipped.
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    EXPECT_EQ(look.getDefaultScrollbarWidth(), 14);
    const juce::Colour back = CMapLookAndFeel::kBackColor;
    const juce::Colour fore = CMapLookAndFeel::kForeColor;
    // An image passes when its most frequent colour is the back colour and at least one pixel is
    // within 8 per channel of the fore colour.
    auto check = [&](const juce::Image& image, const char* what)
    {
        std::map<juce::uint32, int> counts;
        bool foreFound = false;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const juce::Colour c = image.getPixelAt(x, y);
                ++counts[c.getARGB()];
                // Stems of the glyphs cover whole pixels.
                foreFound = foreFound || (std::abs(c.getRed() - fore.getRed()) <= 8
                                          && std::abs(c.getGreen() - fore.getGreen()) <= 8
                                          && std::abs(c.getBlue() - fore.getBlue()) <= 8);
            }
        // Picks the colour with the highest pixel count.
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](auto& a, auto& b) { return a.second < b.second; });
        EXPECT_EQ(juce::Colour(most->first), back) << what;
        EXPECT_TRUE(foreFound) << what;
    };

    juce::AlertWindow alert("Remove A?", "Are you sure you want to remove A?", juce::MessageBoxIconType::NoIcon);
    alert.setLookAndFeel(&look);
    alert.addButton("Yes", 1);
    alert.setSize(400, 150);
    check(alert.createComponentSnapshot(alert.getLocalBounds()), "alert window");
    // Detaches the look before the alert window is destroyed.
    alert.setLookAndFeel(nullptr);

    // Starting from white means that a background the look failed to draw would leave white as the
    // commonest colour.
    juce::Image menu = Blank(200, 60, juce::Colours::white);
    {
        juce::Graphics g(menu);
        look.drawPopupMenuBackground(g, 200, 60);
        // Draws one item that is active but not a separator, not highlighted, not ticked and
        // without a submenu, with no shortcut, icon or colour.
        look.drawPopupMenuItem(g, {0, 0, 200, 24}, false, true, false, false, false, "New Config", {}, nullptr,
                               nullptr);
    }
    check(menu, "popup menu");
}
