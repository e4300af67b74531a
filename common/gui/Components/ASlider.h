/*
 * Fader state falls into two groups. position_, multiple_ and highlight_ can be written by echoes
 * from other threads and are read by paint. The remaining fields are used only by the mouse and
 * idle handlers. A press sets range_, pressCoord_ and pressValue_, which each drag then reads; the
 * release clears dragging_ and gestureBegun_. hoverStart_ links mouseMoved, idle and the popup
 * calls.
 */
#pragma once
#include "HighlightEcho.h"
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "AAssignableComponent.h"
#include "AParameterReceptor.h"

class AControlPopup;
class InstrumentInterface;
struct ASliderStyle;

// A vertical or horizontal fader over one normalised parameter,
// continuous or stepped. Echoes (setParameter, setHighlight) may come from
// any thread and only store the handle position and flags (atomics) and
// mark the slider for repaint.
class ASlider : public AAssignableComponent, public AParameterReceptor
{
public:
    ASlider(ASliderStyle* style, InstrumentInterface* instrument, int parameter, bool assignable);
    ~ASlider() override;

    void setParameter(int index, float value) override;
    void setHighlight(float value) override;
    virtual void refresh();
    virtual void showControlPopup();
    virtual void hideControlPopup();

    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    void update(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& changed) override;
    void idle() override;
    bool mouseMoved(int x, int y) override;
    bool mouseDragged(int x, int y) override;
    bool mousePressed(int x, int y, int buttons) override;
    bool mouseReleased(int x, int y) override;
    bool mouseExited() override;
    bool onWheel(int x, int y, float distance) override;

    void setValue(float value);
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // Pixels of the handle from its place at value 1.
    static int positionFor(float value, int travel, int steps);
    int getHandlePosition() const { return position_.load(std::memory_order_acquire); }
    bool isMultiple() const { return multiple_.load(std::memory_order_acquire); }
    int getHighlight() const { return highlight_.get(); }
    int getParameterIndex() const { return parameter_; }
    ASliderStyle* getStyle() const { return style_; }

private:
    void storePosition(int position);

    ASliderStyle* style_;
    InstrumentInterface* instrument_;
    int parameter_;
    // Pixels from the handle's place at value 1: 0 at the top, travel at value 0.
    std::atomic<int> position_{0};
    HighlightEcho highlight_;
    // Set by refresh from getMultiParameter and cleared by any drag.
    std::atomic<bool> multiple_{false};
    float pressValue_ = 0.0f;
    int pressCoord_ = 0;
    bool dragging_ = false;
    // True between beginParameterAutomated and endParameterAutomated for a press.
    bool gestureBegun_ = false;
    // Pixels for the full 0..1 range in the current drag: normalRange_ or fineRange_.
    double range_;
    double normalRange_;
    double fineRange_;
    std::unique_ptr<AControlPopup> popup_;
    std::string name_ = "Unnamed slider";
    // 0 means no hover is pending; otherwise the getTimeMillis time at which the hover began.
    std::int64_t hoverStart_ = 0;
};
