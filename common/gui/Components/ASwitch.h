#pragma once
#include "AAssignableComponent.h"
#include "AParameterReceptor.h"

class InstrumentInterface;
struct ASwitchStyle;

// A multi-position switch drawn from a filmstrip: a click moves to the
// next position or takes the clicked height as the value. Its clicks are
// single writes, not gestures: nothing brackets them. Echoes only mark it
// for repaint; the GUI thread reads the value when it paints.
class ASwitch : public AAssignableComponent, public AParameterReceptor
{
public:
    // Without an instrument the switch follows nothing.
    ASwitch(ASwitchStyle* style, InstrumentInterface* instrument, int parameter, bool assignable);
    ~ASwitch() override;

    void setParameter(int index, float value) override;
    void setHighlight(float) override {}
    virtual void refresh();

    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    bool mousePressed(int x, int y, int buttons) override;

    void setStyle(ASwitchStyle* style);
    // Any inversion other than 0 makes the switch read, show and write
    // 1 - v in place of the parameter's v.
    void setInversion(double inversion) { inversion_ = inversion; }
    void setValue(float value);
    float getValue();
    void setParameterIndex(int index);
    int getParameterIndex() const { return parameter_; }
    ASwitchStyle* getStyle() const { return style_; }
    void changeParameterIndex();

    // The position a value falls in.
    static int positionFor(float value, int positions);
    // The centre of the band after the one `value` falls in, wrapping.
    static float nextPosition(float value, int positions);
    double getInversion() const { return inversion_; }

protected:
    bool learnClick();
    // Background, overlay of frame k and frame k.
    void paintFrame(VSTGUI::CDrawContext* ctx, int x, int y, int frame, int overlayFrame);
    ASwitchStyle* style() const { return style_; }

private:
    ASwitchStyle* style_;
    InstrumentInterface* instrument_;
    int parameter_;
    double inversion_ = 0.0;
};
