#include <gtest/gtest.h>

#include <vector>

#include "CControl.h"
#include "CDrawContext.h"
#include "CFrame.h"

using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
// Fills its rectangle; on a press removes (and so deletes) itself.
class VueSuicidaire : public VSTGUI::CControl
{
public:
    explicit VueSuicidaire(const CRect& r) : CControl(r) {}
    void draw(VSTGUI::CDrawContext* ctx) override
    {
        ctx->setFillColor(VSTGUI::CColor{0, 0, 200, 255});
        ctx->drawRect(getViewSize(), VSTGUI::kDrawFilled);
    }
    long onMouseDown(CPoint&, const long&) override
    {
        getParentView()->removeView(this, true);
        setValue(1.0f); // still alive here: deletion waits for the event's end
        return VSTGUI::kMouseHandled;
    }
};
} // namespace

TEST(CFrame, HeadlessFramePaintsItsViewsIntoAnImage)
{
    VSTGUI::CFrame cadre(CRect(0, 0, 40, 30));
    cadre.addView(new VueSuicidaire(CRect(10, 10, 20, 20)));
    const juce::Image& image = cadre.dessine();
    EXPECT_EQ(image.getWidth(), 40);
    EXPECT_EQ(image.getPixelAt(15, 15), juce::Colour(0, 0, 200));
    EXPECT_EQ(image.getPixelAt(25, 15).getAlpha(), 0);
}

TEST(CFrame, ResizedFrameRepaintsEveryViewAtTheNextIdle)
{
    VSTGUI::CFrame cadre(CRect(0, 0, 40, 30));
    cadre.addView(new VueSuicidaire(CRect(10, 10, 20, 20)));
    cadre.idle();
    cadre.setSize(40, 20);
    cadre.idle();
    EXPECT_EQ(cadre.image().getHeight(), 20);
    EXPECT_EQ(cadre.image().getPixelAt(15, 15), juce::Colour(0, 0, 200));
}

TEST(CFrame, ViewRemovingItselfInItsCallbackIsDeletedAfterwards)
{
    VSTGUI::CFrame cadre(CRect(0, 0, 40, 30));
    cadre.addView(new VueSuicidaire(CRect(0, 0, 10, 10)));
    CPoint p(5, 5);
    EXPECT_EQ(cadre.onMouseDown(p, VSTGUI::kLButton), VSTGUI::kMouseHandled);
    EXPECT_EQ(cadre.getNbViews(), 0);
    EXPECT_EQ(cadre.onMouseUp(p, VSTGUI::kLButton), VSTGUI::kMouseNotHandled);
}

TEST(CFrame, DeletedViewDetachesItself)
{
    VSTGUI::CFrame cadre(CRect(0, 0, 40, 30));
    auto* v = new VueSuicidaire(CRect(0, 0, 10, 10));
    cadre.addView(v);
    delete v;
    EXPECT_EQ(cadre.getNbViews(), 0);
    cadre.dessine();
}

// The idle repaints, and shows, the union of what was marked and nothing
// more: a still frame shows nothing; a control deep in a container that is
// not itself marked is still painted.
TEST(CFrame, IdleShowsOnlyTheUnionOfWhatWasMarked)
{
    VSTGUI::CFrame cadre(CRect(0, 0, 100, 60));
    auto* a = new VueSuicidaire(CRect(0, 0, 10, 10));
    auto* b = new VueSuicidaire(CRect(50, 20, 60, 30));
    auto* boite = new VSTGUI::CViewContainer(CRect(70, 40, 100, 60));
    auto* c = new VueSuicidaire(CRect(80, 45, 90, 55));
    cadre.addView(a);
    cadre.addView(b);
    cadre.addView(boite);
    boite->addView(c);
    cadre.idle();
    EXPECT_EQ(cadre.getZoneRepeinte(), CRect(0, 0, 100, 60)) << "the first idle paints all";

    struct Cas
    {
        const char* nom;
        std::vector<VSTGUI::CView*> marques;
        CRect attendu;
    };
    const Cas cas[] = {
        {"nothing", {}, CRect()},
        {"one view", {b}, CRect(50, 20, 60, 30)},
        {"two views", {a, b}, CRect(0, 0, 60, 30)},
        {"inside a container", {c}, CRect(80, 45, 90, 55)},
        {"the container", {boite}, CRect(70, 40, 100, 60)},
    };
    for (const Cas& k : cas)
    {
        SCOPED_TRACE(k.nom);
        for (VSTGUI::CView* v : k.marques)
            v->invalid();
        cadre.idle();
        EXPECT_EQ(cadre.getZoneRepeinte(), k.attendu);
        cadre.idle();
        EXPECT_TRUE(cadre.getZoneRepeinte().isEmpty()) << "painted twice";
    }
    // A view taken off the frame uncovers what it hid: all is shown again.
    cadre.removeView(b, true);
    cadre.idle();
    EXPECT_EQ(cadre.getZoneRepeinte(), CRect(0, 0, 100, 60));
}
