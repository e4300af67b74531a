/*
 * Draws a cable as a stack of strokes, from a wide dark line down to a thin bright one, using a
 * shade table built from one colour. draw rounds the live nodes into points_ and then calls
 * redraw, which strokes those stored points. hasChanged, getRange, intersects and mouseOver all
 * read points_ rather than the live nodes, so they describe what was last painted. The constructor
 * sets white through setColor, so the shade table is filled before any draw.
 */
#include "CableStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CDrawContext.h"
#include "CableNode.h"

using VSTGUI::CColor;
using VSTGUI::CPoint;
using VSTGUI::CRect;

using VSTGUI::CCoord;

namespace
{
constexpr double kPi = 3.14159265;
// Share of the way to white of the highlight colour (128 / 255).
constexpr double kVersBlanc = 0.5019608;

// Holds a shade index to 0..kShades - 1, that is 0..255.
int Borne(int v)
{
    return std::clamp(v, 0, CableStyle::kShades - 1);
}

// Shade k goes linearly from kDarkGrey at k = 0 to c at k = kShades - 1: for c = 200, k = 0 gives
// 200 - 160 = 40 and k = 255 gives 200.
std::uint8_t Teinte(int c, int k)
{
    return static_cast<std::uint8_t>(c - static_cast<int>(static_cast<float>(c - CableStyle::kDarkGrey) *
                                                          static_cast<float>(CableStyle::kShades - 1 - k) /
                                                          static_cast<float>(CableStyle::kShades - 1)));
}

// Moves a channel about half way to 255: c = 100 gives 100 - int(-155 * 0.502) = 100 + 77 = 177.
std::uint8_t Eclaircie(int c)
{
    return static_cast<std::uint8_t>(c - static_cast<int>((c - 255) * kVersBlanc));
}

// Either end may be the larger, since the range is taken between min and max and then widened by
// marge on both sides.
bool Dans(CCoord v, CCoord a, CCoord b, CCoord marge)
{
    return v >= std::min(a, b) - marge && v <= std::max(a, b) + marge;
}

// Whether (x, y) lies within the hit distance of the segment a..b.
bool SurSegment(const CPoint& a, const CPoint& b, int x, int y)
{
    const int dx = std::abs(static_cast<int>(b.x - a.x));
    const int dy = std::abs(static_cast<int>(b.y - a.y));
    const int h = CableStyle::kHitDistance;
    // A zero-length segment is tested as a small box around its single point.
    if (dx == 0 && dy == 0)
        return std::abs(static_cast<int>(x - a.x)) <= h - 1 && std::abs(static_cast<int>(y - a.y)) < h;
    // A mostly horizontal segment is sampled along x, so b.x - a.x is never zero in the division
    // below.
    if (dx > dy)
    {
        if (!Dans(x, a.x, b.x, h))
            return false;
        // Example: a = (0,0), b = (10,5) and x = 4 give yl = 2; y = 5 is 3 away, which is under 4,
        // so it is a hit. The int cast truncates toward zero.
        const double yl = a.y + static_cast<double>(b.y - a.y) * (x - a.x) / static_cast<double>(b.x - a.x);
        return std::abs(static_cast<int>(yl - y)) < h;
    }
    // Here dy >= dx and the two are not both zero, so dy > 0 and the division is by a nonzero
    // value.
    if (!Dans(y, a.y, b.y, h))
        return false;
    const double xl = a.x + static_cast<double>(b.x - a.x) * (y - a.y) / static_cast<double>(b.y - a.y);
    return std::abs(static_cast<int>(xl - x)) < h;
}
} // namespace

// points_ gets one entry per node, so draw can write to every index without growing the vector.
CableStyle::CableStyle(int thickness, int points)
    : thickness_(thickness), pointCount_(points), points_(static_cast<size_t>(points))
{
    setColor(VSTGUI::kWhiteCColor);
}

void CableStyle::setColor(const CColor& c)
{
    for (int k = 0; k < kShades; ++k)
        shades_[static_cast<size_t>(k)] = CColor{Teinte(c.red, k), Teinte(c.green, k), Teinte(c.blue, k), c.alpha};
    highlight_ = CColor{Eclaircie(c.red), Eclaircie(c.green), Eclaircie(c.blue), c.alpha};
}

void CableStyle::draw(VSTGUI::CDrawContext* ctx, const CableNode* nodes, bool selected, bool renderingQuality)
{
    // Adds 0.5 and truncates, so positive coordinates round half up: 3.5 becomes 4 and 3.4 becomes
    // 3. nodes must hold at least pointCount_ entries.
    for (int i = 0; i < pointCount_; ++i)
        points_[static_cast<size_t>(i)] =
            CPoint(static_cast<CCoord>(std::trunc(nodes[i].x + 0.5)), static_cast<CCoord>(std::trunc(nodes[i].y + 0.5)));
    redraw(ctx, selected, renderingQuality);
}

void CableStyle::redraw(VSTGUI::CDrawContext* ctx, bool selected, bool renderingQuality)
{
    // Passes go from width thickness_ down to width 1, and each narrower pass is drawn over the
    // wider ones. Only the last pass, in rendering quality, is drawn segment by segment.
    for (int j = 0; j < thickness_; ++j)
    {
        // Sets the current point: DessineReflet draws with lineTo from the current point, while
        // drawPolygon takes the whole list.
        ctx->moveTo(points_[0]);
        ctx->setLineWidth(thickness_ - j);
        if (j < thickness_ - 1 || !renderingQuality)
            DessineOmbre(ctx, j, selected);
        else
            DessineReflet(ctx, j, selected);
    }
}

// One pass in one shade, darker for the wider passes.
void CableStyle::DessineOmbre(VSTGUI::CDrawContext* ctx, int pass, bool selected)
{
    // With thickness 6, pass 0 gets shade 64, pass 4 gets 192 and pass 5 gets 224.
    const int s = Borne(static_cast<int>(static_cast<float>(pass) * 128.0f / static_cast<float>(thickness_ - 2) + 64.0f));
    // The highlight replaces only the last pass, and only when that pass goes through this
    // function, which happens when renderingQuality is off.
    ctx->setFrameColor(selected && pass == thickness_ - 1 ? highlight_ : shades_[static_cast<size_t>(s)]);
    ctx->drawPolygon(points_.data(), pointCount_, VSTGUI::kDrawStroked);
}

// The innermost pass segment by segment, brightest in the middle.
void CableStyle::DessineReflet(VSTGUI::CDrawContext* ctx, int pass, bool selected)
{
    // Integer division: for the last pass (pass = thickness_ - 1) this is 128. With thickness 6 it
    // is 4 * 128 / 4.
    const int lift = (pass * 128 - 128) / (thickness_ - 2);
    const int segments = pointCount_ - 1;
    for (int k = 0; k < segments; ++k)
    {
        // The sine goes from 0 to pi across the segments, so the end segments get 64 + lift and
        // the middle ones up to 128 + lift. With lift 128 the ends get 192 and the middle is
        // clamped to 255.
        const int d = Borne(static_cast<int>(std::sin(k * kPi / (segments - 1)) * 64.0 + 64.0 + lift));
        ctx->setFrameColor(selected ? highlight_ : shades_[static_cast<size_t>(d)]);
        ctx->lineTo(points_[static_cast<size_t>(k + 1)]);
    }
}

bool CableStyle::hasChanged(const CableNode* nodes) const
{
    // Compares against the rounded points that were drawn. A node drawn at 10.5 is stored as 11,
    // and at 10.3 it is 0.7 away, so it still counts as unchanged.
    for (int i = 0; i < pointCount_; ++i)
    {
        const CPoint& p = points_[static_cast<size_t>(i)];
        if (std::abs(nodes[i].x - static_cast<double>(p.x)) >= kMovedDistance ||
            std::abs(nodes[i].y - static_cast<double>(p.y)) >= kMovedDistance)
            return true;
    }
    return false;
}

void CableStyle::getRange(CRect& range) const
{
    // The box starts from the first point rather than from zero, so the origin is not drawn into
    // the range.
    CCoord gauche = points_[0].x, droite = points_[0].x, haut = points_[0].y, bas = points_[0].y;
    for (const CPoint& p : points_)
    {
        gauche = std::min(gauche, p.x);
        droite = std::max(droite, p.x);
        haut = std::min(haut, p.y);
        bas = std::max(bas, p.y);
    }
    range = CRect(gauche - kMargin, haut - kMargin, droite + kMargin, bas + kMargin);
}

bool CableStyle::intersects(const CRect& area) const
{
    // Tests each segment's own box, grown by kMargin, against the area. A diagonal segment whose
    // box overlaps the area counts even when the line itself misses it. With fewer than two points
    // the result is false.
    for (int i = 0; i + 1 < pointCount_; ++i)
    {
        const CPoint& a = points_[static_cast<size_t>(i)];
        const CPoint& b = points_[static_cast<size_t>(i + 1)];
        if (std::max(a.x, b.x) + kMargin >= area.left && std::min(a.x, b.x) - kMargin <= area.right &&
            std::max(a.y, b.y) + kMargin >= area.top && std::min(a.y, b.y) - kMargin <= area.bottom)
            return true;
    }
    return false;
}

bool CableStyle::mouseOver(int x, int y) const
{
    // Tests segments 1 through pointCount_ - 3. With 5 points only the segments 1-2 and 2-3 are
    // tested.
    for (int i = 1; i + 2 < pointCount_; ++i)
        if (SurSegment(points_[static_cast<size_t>(i)], points_[static_cast<size_t>(i + 1)], x, y))
            return true;
    return false;
}
