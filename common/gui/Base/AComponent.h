#pragma once
#include <atomic>

#include "CRect.h"

struct VstKeyCode;
class AContainer;
class AFrame;
namespace VSTGUI
{
class CControl;
class CDrawContext;
} // namespace VSTGUI

// A lightweight widget of the editor's tree, drawn inside the one frame
// control. Positions are relative to the panel that holds it. A widget
// never draws on its own: it marks itself out of date (repaint) and the
// next update paints it. The mark may be set from any thread (parameter
// echoes); everything else belongs to the GUI thread.
class AComponent
{
public:
    // Kinds that cable drag and drop looks for.
    static constexpr int kTypeAutre = 0;
    static constexpr int kTypeEntreeCable = 1;
    static constexpr int kTypeSortieCable = 2;

    AComponent() = default;
    // Takes itself out of its panel, so that no panel keeps a dead child.
    virtual ~AComponent();
    AComponent(const AComponent&) = delete;
    AComponent& operator=(const AComponent&) = delete;

    virtual void setBounds(int x, int y, int width, int height);
    virtual void setLocation(int x, int y);
    // Whether (px, py), in the container's coordinates, lies on the widget.
    virtual bool contains(int px, int py);
    virtual AFrame* getFrame();
    virtual int getAbsolutePosX(bool toHost);
    virtual int getAbsolutePosY(bool toHost);
    // Draws the whole widget with its top left corner at (x, y).
    virtual void paint(VSTGUI::CDrawContext* ctx, int x, int y) = 0;
    virtual void paint(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& area);
    virtual void update(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& changed);
    virtual bool isUpToDate();
    virtual void idle() {}
    virtual void focusGained() { focus_ = true; }
    virtual void focusLost() { focus_ = false; }
    virtual bool mouseMoved(int x, int y);
    virtual bool mouseDragged(int x, int y);
    virtual bool mousePressed(int x, int y, int buttons);
    virtual bool mouseReleased(int x, int y);
    virtual bool mouseExited() { return false; }
    virtual bool onWheel(int x, int y, float distance);
    virtual bool onKeyDown(VstKeyCode& key);
    virtual bool onKeyUp(VstKeyCode& key);
    virtual AComponent* getComponentAt(int x, int y);
    virtual void currentPositionChanged(int x, int y);
    virtual void setEnabled(bool enabled);
    virtual bool controlModifierClicked(VSTGUI::CDrawContext* ctx, VSTGUI::CControl* control, long buttons);
    virtual bool isVisible() { return visible_; }
    virtual void setVisible(bool visible);

    void repaint() { upToDate_.store(false, std::memory_order_release); }
    void setUpToDate(bool upToDate) { upToDate_.store(upToDate, std::memory_order_release); }
    bool hasFocus() const { return focus_; }
    void setContainer(AContainer* container) { container_ = container; }
    AContainer* getContainer() const { return container_; }
    void setComponentType(int type) { componentType_ = type; }
    int getComponentType() const { return componentType_; }
    void setUserId(int id) { userId_ = id; }
    int getUserId() const { return userId_; }
    bool isEnabled() const { return enabled_; }
    // Whether its panel's idle pass calls idle(). Panels, lamps and widgets
    // waiting on the clock (a hover delay, a knob springing back) ask for
    // it; the others are passed over, so that the pass of an idle editor
    // costs what its few timed widgets cost, not a call to every widget.
    bool veutIdle() const { return veutIdle_; }

    int getX() const { return x_; }
    int getY() const { return y_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // The widget's rectangle with its corner at (x, y), edges in order.
    VSTGUI::CRect rectangleA(int x, int y) const;

protected:
    void demandeIdle(bool oui) { veutIdle_ = oui; }

    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;

private:
    int userId_ = 0;
    int componentType_ = kTypeAutre;
    AContainer* container_ = nullptr;
    std::atomic<bool> upToDate_{false};
    bool enabled_ = true;
    bool visible_ = true;
    bool focus_ = false;
    bool veutIdle_ = false;
};
