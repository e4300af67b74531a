#pragma once
#include <cstdint>
#include <memory>

#include "APanel.h"

class CableConnectionManager;
class CableDisplayFilter;
class CableSetView;
namespace VSTGUI
{
class COffscreenContext;
}

// The root panel of an editor whose patch cables hang over the controls.
// Its children are painted into a background surface of its own; the
// cables are drawn over a copy of it, so that a moving cable costs only a
// copy of where it was and a redraw of the cables there. Its idle drives
// the connection manager's rebuilds and the cable simulation; the pointer
// pushes the cables, a click selects one and Backspace or Delete (the
// virtual keys kVKeyBack and kVKeyDelete) unplugs it. GUI thread only.
class ACablePanel : public APanel
{
public:
    static constexpr int kPerspectiveX = 500;
    static constexpr int kPerspectiveY = 300;
    static constexpr double kPerspective = 0.001;
    // The shaded highlight stays on while this many consecutive updates
    // with moving cables take at most kQualityWindow ms.
    static constexpr int kQualityUpdates = 10;
    static constexpr std::int64_t kQualityWindow = 1000;
    // A window move swings the cables by a quarter of it, at most 4 px
    // (only positive swings are limited).
    static constexpr int kSwingDivisor = 4;
    static constexpr int kSwingMax = 4;

    ACablePanel(InstrumentInterface* instrument, GuiInterface* gui, CableConnectionManager* manager);
    ~ACablePanel() override;

    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    void paint(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& area) override;
    void update(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& changed) override;
    bool isUpToDate() override;
    void idle() override;
    bool mouseMoved(int x, int y) override;
    bool mouseDragged(int x, int y) override;
    bool mousePressed(int x, int y, int buttons) override;
    bool onKeyDown(VstKeyCode& key) override;
    void currentPositionChanged(int x, int y) override;

    void setCableTension(double tension);
    double getCableTension() const;
    void setFingerActive(bool active);
    void setCableFilterAll(bool all);
    void setCableFilterSolo(bool solo);
    // Show (true) or hide the cables of one colour class.
    void setCableFilterRed(bool show);
    void setCableFilterYellow(bool show);
    void setCableFilterGreen(bool show);
    void setCableFilterBlue(bool show);
    void setCableFilterWhite(bool show);
    CableDisplayFilter* getDisplayFilter();
    // Drops the background surface; the next paint makes it again.
    void close();

    CableSetView* getCableSet() const { return cableSet_.get(); }
    CableConnectionManager* getConnectionManager() const { return connectionManager_; }

private:
    void Fond();
    void MesureQualite();
    void Montre(int mask, bool show);
    void DessineCables(VSTGUI::CDrawContext* ctx, const VSTGUI::CRect& area);

    std::unique_ptr<CableSetView> cableSet_;
    CableConnectionManager* connectionManager_;
    std::unique_ptr<VSTGUI::COffscreenContext> background_;
    int lastWindowX_ = -1;
    int lastWindowY_ = -1;
    int perspectiveX_ = kPerspectiveX;
    int perspectiveY_ = kPerspectiveY;
    double perspective_ = kPerspective;
    int qualityCounter_ = -1;
    std::int64_t qualityStart_ = 0;
};
