/*
 * Owns up to kMaxCables drawn cables, packed in slots 0 to count_ - 1, with array order as draw
 * order. A connection check runs startCableCheck, then addCable for each live connection, then
 * endCableCheck, which frees every cable not found again and compacts the array. idle slowly
 * bubble-sorts the cables by depth and steps each one. draw and redraw paint the shown cables back
 * to front. hasChanged and getChangeRange tell the panel what to repaint, falling back to the
 * whole panel when the set or the filter changed.
 */
#include "CableSetView.h"

#include <cstdlib>

#include "ACableInput.h"
#include "Cable.h"
#include "GuiUtilities.h"

using VSTGUI::CRect;

CableSetView::CableSetView()
{
    const char* auRepos = std::getenv(Physics::kAtRestVariable);
    // Any non-empty value holds the cables at rest; an unset or empty variable leaves them moving.
    physics_.atRest = auRepos != nullptr && *auRepos != '\0';
}
CableSetView::~CableSetView() = default;

Cable* CableSetView::addCable(int x1, int y1, int x2, int y2, ACableInput* userData)
{
    // Reusing the matching cable keeps its existing object and nodes instead of creating a new
    // one.
    for (int i = 0; i < count_; ++i)
    {
        Cable* c = cables_[static_cast<size_t>(i)].get();
        if (c->isUsed(x1, y1, x2, y2))
        {
            c->setUsed(true);
            c->setUserData(userData);
            return c;
        }
    }
    if (count_ >= kMaxCables)
        return nullptr;
    cables_[static_cast<size_t>(count_)] = std::make_unique<Cable>(x1, y1, x2, y2, &physics_, userData);
    // Only a new cable marks the whole set changed; a cable found again does not.
    changed_ = true;
    return cables_[static_cast<size_t>(count_++)].get();
}

void CableSetView::startCableCheck()
{
    for (int i = 0; i < count_; ++i)
        cables_[static_cast<size_t>(i)]->unused();
}

void CableSetView::endCableCheck()
{
    // garde is the next slot of the compacted array. Survivors move down in their old order, so
    // the draw order is kept.
    int garde = 0;
    for (int i = 0; i < count_; ++i)
    {
        std::unique_ptr<Cable>& c = cables_[static_cast<size_t>(i)];
        if (c->isUnused())
        {
            // The filter's selection is cleared before the cable is freed, so solo mode and
            // getSelectedCable never see a freed cable.
            if (filter_.getSelectedCable() == c.get())
                filter_.setSelectedCable(nullptr);
            c.reset();
            changed_ = true;
            continue;
        }
        if (garde != i)
            cables_[static_cast<size_t>(garde)] = std::move(c);
        ++garde;
    }
    count_ = garde;
    if (sortCursor_ >= count_)
        sortCursor_ = 0;
}

void CableSetView::idle(std::int64_t now)
{
    // Held at rest, the depth order holds still with the cables, so that
    // pictures of them do not depend on how long the editor has run.
    if (!physics_.atRest && now > lastSortTime_ + kSortPeriod)
    {
        PasseDeTri();
        lastSortTime_ = now;
    }
    for (int i = 0; i < count_; ++i)
        cables_[static_cast<size_t>(i)]->idle(now);
}

// One step of a slow bubble sort: later cables are drawn over earlier ones,
// so the order drifts towards back to front over the passes.
void CableSetView::PasseDeTri()
{
    if (count_ == 0)
        return;
    // The cursor advances one slot per pass and wraps; starting from 0 with three cables, it
    // visits 1, 2, 0, 1 and so on.
    sortCursor_ = sortCursor_ + 1 >= count_ ? 0 : sortCursor_ + 1;
    const int c = sortCursor_;
    auto echange = [this](int a) { std::swap(cables_[static_cast<size_t>(a)], cables_[static_cast<size_t>(a + 1)]); };
    // The cursor is checked against both neighbours. A cable in front of the next one is swapped
    // towards the end, which is drawn last.
    if (c > 0 && cables_[static_cast<size_t>(c - 1)]->isInFrontOf(cables_[static_cast<size_t>(c)].get()))
        echange(c - 1);
    if (c + 1 < count_ && cables_[static_cast<size_t>(c)]->isInFrontOf(cables_[static_cast<size_t>(c + 1)].get()))
        echange(c);
}

template <typename Appel>
void CableSetView::PourLesVisibles(const CRect& area, Appel appel) const
{
    for (int i = 0; i < count_; ++i)
    {
        Cable* c = cables_[static_cast<size_t>(i)].get();
        if (!filter_.isFiltered(c) && c->intersects(area))
            appel(*c);
    }
}

void CableSetView::draw(VSTGUI::CDrawContext* ctx, int persX, int persY, double pers, const CRect& area)
{
    // Clearing both flags here keeps hasChanged false until something changes again. The stored
    // perspective is what CableNode uses to place the finger.
    changed_ = false;
    filter_.resetChanged();
    physics_.persX = persX;
    physics_.persY = persY;
    physics_.pers = pers;
    PourLesVisibles(area, [ctx](Cable& c) { c.draw(ctx); });
}

void CableSetView::redraw(VSTGUI::CDrawContext* ctx, const CRect& area) const
{
    PourLesVisibles(area, [ctx](Cable& c) { c.redraw(ctx); });
}

bool CableSetView::hasChanged() const
{
    if (changed_ || filter_.hasChanged())
        return true;
    for (int i = 0; i < count_; ++i)
    {
        const Cable* c = cables_[static_cast<size_t>(i)].get();
        if (!filter_.isFiltered(c) && c->hasChanged())
            return true;
    }
    return false;
}

void CableSetView::getChangeRange(CRect& range, const CRect& full) const
{
    if (changed_ || filter_.hasChanged())
    {
        range = full;
        return;
    }
    range = CRect();
    for (int i = 0; i < count_; ++i)
    {
        const Cable* c = cables_[static_cast<size_t>(i)].get();
        if (filter_.isFiltered(c) || !c->hasChanged())
            continue;
        CRect r;
        c->getRange(r);
        // Ranges with a negative left edge are left out of the union.
        if (r.left >= 0)
            unionRect(range, r);
    }
}

void CableSetView::setSelectedCable(Cable* cable)
{
    filter_.setSelectedCable(cable);
    for (int i = 0; i < count_; ++i)
        cables_[static_cast<size_t>(i)]->setSelected(false);
    if (cable != nullptr)
        cable->setSelected(true);
    changed_ = true;
}

Cable* CableSetView::getCableAt(int x, int y) const
{
    // Walks from the end because later cables are drawn on top, so the first hit is the topmost
    // one.
    for (int i = count_; i-- > 0;)
    {
        Cable* c = cables_[static_cast<size_t>(i)].get();
        if (!filter_.isFiltered(c) && c->mouseOver(x, y))
            return c;
    }
    return nullptr;
}

void CableSetView::deleteSelectedCable()
{
    for (int i = 0; i < count_; ++i)
    {
        Cable* c = cables_[static_cast<size_t>(i)].get();
        // Every selected cable that has an input is unplugged; one with null user data is skipped.
        if (c->isSelected() && c->getUserData() != nullptr)
            c->getUserData()->disconnect();
    }
}

void CableSetView::setFingerPosition(double x, double y)
{
    physics_.fingerX = x;
    physics_.fingerY = y;
}

void CableSetView::moveCables(int dx, int dy)
{
    for (int i = 0; i < count_; ++i)
        cables_[static_cast<size_t>(i)]->move(dx, dy);
}
