#pragma once
#include <array>
#include <vector>

#include "CColor.h"
#include "CPoint.h"
#include "CRect.h"

class CableNode;
namespace VSTGUI
{
class CDrawContext;
}

// How a cable looks and where it was drawn last: a shaded stroke from a
// wide dark line to a thin bright one, and the rounded node positions of
// the last draw, which the change tracking, hit testing and depth order
// work on.
class CableStyle
{
public:
    // A node counts as moved once it is this far from where it was drawn.
    // A resting node may sit exactly half way between two pixels, where the
    // slightest noise would flip its rounding at every step.
    static constexpr double kMovedDistance = 0.75;
    // Growth of drawn ranges and hit boxes around the stroke.
    static constexpr int kMargin = 5;
    // How near a segment a click has to be.
    static constexpr int kHitDistance = 4;
    // Shades from dark grey up to the colour itself.
    static constexpr int kShades = 256;
    static constexpr int kDarkGrey = 40;

    CableStyle(int thickness, int points);

    // The shade table from dark grey to c, and the highlight half way to white.
    void setColor(const VSTGUI::CColor& c);
    void draw(VSTGUI::CDrawContext* ctx, const CableNode* nodes, bool selected, bool renderingQuality);
    // Draws the points of the last draw again, as they were: a part of the
    // picture repainted on its own matches the rest of it.
    void redraw(VSTGUI::CDrawContext* ctx, bool selected, bool renderingQuality);
    bool hasChanged(const CableNode* nodes) const;
    // The box of the last drawn points grown by the margin.
    void getRange(VSTGUI::CRect& range) const;
    bool intersects(const VSTGUI::CRect& area) const;
    // Over a segment other than the first and the last, which lie on the
    // jacks and leave them clickable.
    bool mouseOver(int x, int y) const;

    const VSTGUI::CColor& shade(int k) const { return shades_[static_cast<size_t>(k)]; }
    const VSTGUI::CColor& highlight() const { return highlight_; }
    const std::vector<VSTGUI::CPoint>& points() const { return points_; }
    int getThickness() const { return thickness_; }

private:
    void DessineOmbre(VSTGUI::CDrawContext* ctx, int pass, bool selected);
    void DessineReflet(VSTGUI::CDrawContext* ctx, int pass, bool selected);

    std::array<VSTGUI::CColor, kShades> shades_{};
    VSTGUI::CColor highlight_;
    int thickness_;
    int pointCount_;
    std::vector<VSTGUI::CPoint> points_;
};
