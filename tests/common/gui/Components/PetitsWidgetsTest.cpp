// Button looks, choice styles, displays, hit zones and highlight frames.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AButton.h"
#include "AButtonStyle.h"
#include "AChoiceStyle.h"
#include "ADisplay.h"
#include "ADisplayStyle.h"
#include "AHighlightCadre.h"
#include "AHitZone.h"
#include "AHitZoneListener.h"
#include "APanel.h"
#include "CBitmap.h"
#include "CBitmapResources.h"
#include "CRecordingDrawContext.h"
#include "InstrumentTemoin.h"

TEST(AButtonStyle, NegativeSizesComeFromTheBitmapAndOffsetsPickTheFrame)
{
    // Registers a transparent 40 x 60 image under id 990101, so the CBitmap built from that id
    // below has a known size.
    VSTGUI::CBitmapResources::Enregistre(990101, juce::Image(juce::Image::ARGB, 40, 60, true));
    auto* bitmap = new VSTGUI::CBitmap(990101);
    // Width and height of -1 make the style take its size from the bitmap: the width is the
    // bitmap's 40 and the height is 30, half of its 60.
    AButtonStyle s(bitmap, -1, -1, nullptr, nullptr);
    EXPECT_EQ(s.width, 40);
    EXPECT_EQ(s.height, 30);
    // Each row gives a status, a look option and the frame index getOffset must point at. The
    // offset is that index times the 30-pixel frame height: status 1 with look 1 is frame 3,
    // offset 90, and status 0 with look -1 is frame 0, offset 0.
    const struct
    {
        int status, look, frame;
    } cas[] = {{1, 1, 3}, {1, -1, 1}, {0, 1, 1}, {0, -1, 0}, {1, 0, 2}};
    for (const auto& c : cas)
        EXPECT_EQ(s.getOffset(c.status, c.look), c.frame * 30) << c.status << " " << c.look;
    InstrumentTemoin inst;
    AButton b(&s, &inst);
    EXPECT_EQ(b.getWidth(), 40);
    EXPECT_EQ(b.getHeight(), 30);
    b.setStatus(1);
    b.setLookOption(1);
    // The recording context keeps one string per draw call, so appels.back() is the last thing
    // drawn.
    VSTGUI::CRecordingDrawContext ctx(50, 50);
    b.paint(&ctx, 0, 0);
    // Status 1 with look 1 is frame 3 in the table above, so the 40 x 30 image is taken from
    // offset 90.
    EXPECT_EQ(ctx.appels.back(), "image 0 0 40 30 90");
    bitmap->forget();
}

TEST(AChoiceStyle, CopiesAreDeepAndTheCallersArrayStaysTheCallers)
{
    const char* textes[] = {"Sine", "Saw", "-GOff"};
    std::unique_ptr<AChoiceStyle> original = std::make_unique<AChoiceStyle>(
        textes, 3, 0, 12, 0, VSTGUI::kBlackCColor, VSTGUI::kWhiteCColor, nullptr);
    // One copy is made by construction and two more go into the vector, all before the original is
    // destroyed, so each must own its texts rather than point into the original.
    AChoiceStyle copie = *original;
    std::vector<AChoiceStyle> table;
    table.push_back(copie);
    table.push_back(*original);
    original.reset();
    EXPECT_EQ(copie.getChoice(1), "Saw");
    EXPECT_EQ(table[1].getChoice(2), "-GOff");
    // Built from an array, each choice's value is its index.
    EXPECT_EQ(copie.getChoiceValue(2), 2);
    EXPECT_EQ(copie.lookupChoiceValue(1), 1);
    // An index past the last of the three choices reads as an empty string.
    EXPECT_EQ(copie.getChoice(3), "");
    // The caller's array is left as it was, even after the original is gone.
    EXPECT_EQ(textes[0][0], 'S');
}

TEST(AChoiceStyle, ItemsCarryTheirOwnValues)
{
    AChoiceStyle s(0, 12, 0, VSTGUI::kBlackCColor, VSTGUI::kWhiteCColor, nullptr);
    s.addChoice("a", 3);
    s.addChoice("b", -1); // its position
    s.addChoice("c", 7);
    EXPECT_EQ(s.getNbChoice(), 3);
    // The -1 given to "b" is replaced by its index, 1.
    EXPECT_EQ(s.getChoiceValue(1), 1);
    // lookupChoiceValue maps a value back to its index: 7 belongs to the third choice, index 2,
    // and a value that no choice has gives -1.
    EXPECT_EQ(s.lookupChoiceValue(7), 2);
    EXPECT_EQ(s.lookupChoiceValue(5), -1);
    // The leading 2 fixes the number of choices: the addChoice below does not raise it, and
    // setChoice cuts a 100-character text to kTailleTexte - 1 characters.
    AChoiceStyle fixe(2, 0, 12, 0, VSTGUI::kBlackCColor, VSTGUI::kWhiteCColor, nullptr);
    fixe.addChoice("ignored", 1);
    fixe.setChoice(1, std::string(100, 'x'));
    EXPECT_EQ(fixe.getNbChoice(), 2);
    EXPECT_EQ(fixe.getChoice(1).size(), static_cast<size_t>(AChoiceStyle::kTailleTexte - 1));
}

TEST(ADisplay, TextIsABoundedCopyAndNullIsEmpty)
{
    ADisplayStyle s(nullptr, 80, 16, 10, VSTGUI::kWhiteCColor, VSTGUI::kLeftText, 0);
    const std::string long_(400, 'y');
    // A 400-character text is cut to kTailleTexte characters, one more than a choice keeps.
    ADisplay d(&s, long_.c_str(), false);
    EXPECT_EQ(d.getText().size(), ADisplay::kTailleTexte);
    EXPECT_EQ(d.getWidth(), 80);
    d.setText(nullptr);
    EXPECT_EQ(d.getText(), "");
    d.setText("Cutoff");
    VSTGUI::CRecordingDrawContext ctx(100, 20);
    d.paint(&ctx, 0, 0);
    // The text is drawn in the style's 80 x 16 rectangle at the paint origin, and the last field
    // is the left alignment.
    EXPECT_EQ(ctx.appels.back(), "string:Cutoff 0 0 80 16 0");
}

TEST(ADisplay, TheSameTextAgainAsksForNoRepaint)
{
    ADisplayStyle s(nullptr, 80, 16, 10, VSTGUI::kWhiteCColor, VSTGUI::kLeftText, 0);
    ADisplay d(&s, "Osc 1", false);
    EXPECT_FALSE(d.isUpToDate()) << "a new read-out must be drawn once";
    d.setUpToDate(true);
    // Setting the text the display already has leaves it marked up to date; a different text
    // clears the mark.
    d.setText("Osc 1");
    EXPECT_TRUE(d.isUpToDate());
    d.setText("Osc 2");
    EXPECT_FALSE(d.isUpToDate());
    d.setUpToDate(true);
    // Only the first kTailleTexte characters are shown: a change past them
    // changes nothing on screen.
    const std::string long_(ADisplay::kTailleTexte, 'y');
    d.setText(long_.c_str());
    d.setUpToDate(true);
    d.setText((long_ + "z").c_str());
    EXPECT_TRUE(d.isUpToDate());
}

namespace
{
// Records each id the zones report, in the order they arrive.
struct Zones : AHitZoneListener
{
    std::vector<int> ids;
    void ClicInZone(int id) override { ids.push_back(id); }
};
} // namespace

TEST(AHitZone, PressReportsTheIdAndDrawsNothing)
{
    Zones z;
    AHitZone zone(42, &z);
    zone.setBounds(0, 0, 10, 10);
    VSTGUI::CRecordingDrawContext ctx(20, 20);
    zone.paint(&ctx, 0, 0);
    // A press inside the 10 x 10 bounds returns true and reports id 42 to the listener.
    EXPECT_TRUE(zone.mousePressed(1, 1, 2));
    EXPECT_EQ(z.ids, std::vector<int>{42});
    // Paint recorded no draw call, so the zone is invisible.
    EXPECT_TRUE(ctx.appels.empty());
}

TEST(AHighlightCadre, OutlineWhileHoveredAndThePanelRepaintsOnExit)
{
    APanel panneau;
    AHighlightCadre cadre;
    cadre.setBounds(2, 2, 10, 10);
    panneau.addComponent(&cadre);
    // A move inside the bounds makes the frame hovered, so paint outlines it.
    cadre.mouseMoved(1, 1);
    VSTGUI::CRecordingDrawContext ctx(20, 20);
    cadre.paint(&ctx, 2, 2);
    // The outline runs from the paint origin across the bounds: 2,2 to 2 + 10, 2 + 10.
    EXPECT_EQ(ctx.appels, (std::vector<std::string>{"rect 2 2 12 12 0"}));
    // The panel is marked as drawn first, so the check below can see mouseExited clear the mark.
    panneau.setUpToDate(true);
    cadre.mouseExited();
    EXPECT_FALSE(cadre.isHovered());
    // The qualified call reads AComponent's own flag.
    EXPECT_FALSE(panneau.AComponent::isUpToDate());
    // Undoes addComponent before the locals go out of scope; cadre is declared after panneau, so
    // it is destroyed first.
    panneau.removeComponent(&cadre);
}
