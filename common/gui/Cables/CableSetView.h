#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "CRect.h"
#include "CableDisplayFilter.h"
#include "Physics.h"

class ACableInput;
class Cable;
namespace VSTGUI
{
class CDrawContext;
}

// Every drawn cable of one editor: their simulation settings, depth order,
// selection and display filter, and what area changed since the last draw.
// The connection manager decides which cables exist; the cable panel steps,
// draws and clicks them. GUI thread only.
class CableSetView
{
public:
    static constexpr int kMaxCables = 500;
    // At most one depth-sort pass per this many milliseconds.
    static constexpr std::int64_t kSortPeriod = 500;

    CableSetView();
    virtual ~CableSetView();
    CableSetView(const CableSetView&) = delete;
    CableSetView& operator=(const CableSetView&) = delete;

    // The cable already running between the two points, either way round,
    // confirmed and given userData; else a new one. Null when the set is
    // full: the caller goes without that cable.
    virtual Cable* addCable(int x1, int y1, int x2, int y2, ACableInput* userData);
    // A connection check: every cable found again by addCable between the
    // two calls stays, the others go.
    void startCableCheck();
    void endCableCheck();
    // One depth-sort pass now and then, unless the cables are held at rest,
    // and the simulation up to now.
    void idle(std::int64_t now);
    // Draws the cables now over `area`, which holds the whole change range:
    // the picture is then up to date.
    void draw(VSTGUI::CDrawContext* ctx, int persX, int persY, double pers, const VSTGUI::CRect& area);
    // Draws the cables over `area` as they were drawn last, for a part of
    // the picture repainted on its own; what changed since stays to show.
    void redraw(VSTGUI::CDrawContext* ctx, const VSTGUI::CRect& area) const;
    // A cable moved, appeared, went, was selected, or the filter changed.
    bool hasChanged() const;
    // Where the picture changed: the whole panel `full` after a change of
    // the set or the filter, else where the moved cables were drawn last.
    void getChangeRange(VSTGUI::CRect& range, const VSTGUI::CRect& full) const;
    void setSelectedCable(Cable* cable);
    Cable* getSelectedCable() const { return filter_.getSelectedCable(); }
    // The topmost shown cable under the point, or null.
    Cable* getCableAt(int x, int y) const;
    // Unplugs the input of the selected cable; the cable goes at the next
    // connection check.
    void deleteSelectedCable();
    void setFingerPosition(double x, double y);
    void setFingerActive(bool active) { physics_.fingerActive = active; }
    void setCableTension(double tension) { physics_.springStrength = tension; }
    double getCableTension() const { return physics_.springStrength; }
    CableDisplayFilter* getDisplayFilter() { return &filter_; }
    void moveCables(int dx, int dy);

    int getCount() const { return count_; }
    Cable* getCable(int i) const { return cables_[static_cast<size_t>(i)].get(); }
    Physics& physics() { return physics_; }

private:
    void PasseDeTri();
    // Calls `appel` for each shown cable drawn last over `area`, back to front.
    template <typename Appel>
    void PourLesVisibles(const VSTGUI::CRect& area, Appel appel) const;

    Physics physics_;
    bool changed_ = false;
    int count_ = 0;
    std::array<std::unique_ptr<Cable>, kMaxCables> cables_;
    int sortCursor_ = 0;
    CableDisplayFilter filter_;
    std::int64_t lastSortTime_ = 0;
};
