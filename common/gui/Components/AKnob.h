#pragma once
#include "HighlightEcho.h"
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "AAssignableComponent.h"
#include "AParameterReceptor.h"

class AChoice;
class AControlPopup;
class AWindow;
class InstrumentInterface;
struct AKnobStyle;

// A rotary control: a filmstrip frame that follows one normalised
// parameter, turned by dragging (linear, circular or relative circular),
// the wheel, a click on stepped styles, or reset by a double click. In
// learn mode a click assigns it to a MIDI controller instead.
//
// Echoes (setParameter, setHighlight) may come from any thread: they
// write only the atomics below and mark the knob for repaint. Everything
// else runs on the GUI thread.
class AKnob : public AAssignableComponent, public AParameterReceptor
{
public:
    AKnob(AKnobStyle* style, InstrumentInterface* instrument, int parameter, int secondary, bool assignable);
    // Leaves the listener registry, so no echo reaches a dead knob.
    ~AKnob() override;

    virtual void setStyle(AKnobStyle* style);
    virtual void setValue(float value);
    virtual float getValue();
    void setParameter(int index, float value) override;
    void setHighlight(float value) override;
    virtual void changeParameterId(int id);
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

    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setRelativeChoices(AChoice* first, AChoice* second);

    // min(frames - 1, int(value * frames)), at least 0.
    static int computeFrame(float value, int frames);

    int getCurrentFrame() const { return frame_.load(std::memory_order_acquire); }
    bool isMultiple() const { return multiple_.load(std::memory_order_acquire); }
    int getHighlight() const { return highlight_.get(); }
    bool isDragging() const { return dragging_.load(std::memory_order_acquire); }
    int getParameterIndex() const { return primary_; }
    int getSecondaryIndex() const { return secondary_; }
    AKnobStyle* getStyle() const { return style_; }

protected:
    // Mode of a gesture (InstrumentInterface::kKnob...).
    int modeOf(int buttons);
    // The angle of a point, 0 straight below the centre and growing
    // clockwise on screen; false at the centre, which has none.
    bool angleOf(int x, int y, float& t) const;
    // The value a point on the dial stands for; previous <= -0.5 asks for
    // the raw position without offset or wrap guard.
    float getValueFromPosition(int x, int y, float previous);
    // The parameter a wheel step or drag edits now.
    virtual int editedIndex() const { return current_; }
    // Starts and ends a gesture; a release ends only what its press began.
    void beginGesture(int index);
    void endGesture();
    bool learnClick(int parameter);
    void storeFrame(int frame);
    void showPopup(AWindow& popup);
    void hidePopup(AWindow* popup);
    InstrumentInterface* instrument() const { return instrument_; }
    AKnobStyle* style() const { return style_; }

    int current_;
    int primary_;
    int secondary_;
    bool primaryControllable_;
    int mode_ = 2;
    int pressY_ = 0;
    float pressValue_ = 0.0f;
    double dragRange_;
    float offset_ = 0.0f;
    std::int64_t lastPress_;
    std::int64_t hoverStart_ = 0;
    std::atomic<bool> dragging_{false};

private:
    void registerFor(int index);
    void unregisterFrom(int index);

    AKnobStyle* style_;
    InstrumentInterface* instrument_;
    std::atomic<int> frame_{0};
    HighlightEcho highlight_;
    std::atomic<bool> multiple_{false};
    int gestureIndex_ = -1;
    bool springBack_;
    bool springActive_ = false;
    std::int64_t releaseTime_ = 0;
    float releaseValue_ = 0.0f;
    std::unique_ptr<AControlPopup> popup_;
    std::string name_ = "Unnamed knob";
    AChoice* choices_[2] = {nullptr, nullptr};
    float startAngle_;
    float endAngle_;
    int centreX_;
    int centreY_;
    bool circular_;
};
