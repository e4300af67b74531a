#pragma once
#include <atomic>

#include "AAssignableComponent.h"
#include "AParameterReceptor.h"

class InstrumentInterface;
struct AJoystickStyle;

// A pad over two parameters: dragging moves X right and Y up, 200 px for
// each whole range. Echoes may come from any thread and only store X or Y
// (atomics) and mark the pad for repaint.
class AJoystick : public AAssignableComponent, public AParameterReceptor
{
public:
    // Rows and columns of the cursor's views.
    static constexpr int kCotes = 9;
    static constexpr double kCourse = 200.0;

    AJoystick(AJoystickStyle* style, InstrumentInterface* instrument, int xParameter, int yParameter, bool assignable);
    ~AJoystick() override;

    void setParameter(int index, float value) override;
    void setHighlight(float) override {}

    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    bool mouseMoved(int, int) override { return true; }
    bool mouseExited() override { return true; }
    bool mousePressed(int x, int y, int buttons) override;
    bool mouseReleased(int x, int y) override;
    bool mouseDragged(int x, int y) override;

    float getValueX() const { return x_value_.load(std::memory_order_acquire); }
    float getValueY() const { return y_value_.load(std::memory_order_acquire); }
    void setValueX(float value);
    void setValueY(float value);
    int getPixelPosX() const;
    int getPixelPosY() const;
    int getXParameter() const { return xParameter_; }
    int getYParameter() const { return yParameter_; }
    AJoystickStyle* getStyle() const { return style_; }
    // The cursor view for X and Y: rows from the top, odd rows backwards,
    // rows and columns held to 0..8.
    static int viewFor(float x, float y);

private:
    AJoystickStyle* style_;
    InstrumentInterface* instrument_;
    int xParameter_;
    int yParameter_;
    std::atomic<float> x_value_;
    std::atomic<float> y_value_;
    float xAtPress_ = 0.0f;
    float yAtPress_ = 0.0f;
    int pressX_ = 0;
    int pressY_ = 0;
    bool dragging_ = false;
};
