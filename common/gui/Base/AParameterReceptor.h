#pragma once

// What a widget, panel or the cable manager implements to follow parameters:
// the GUI interface calls it for every change of an index it registered for.
// The registry never owns a receptor, so nothing deletes one through this
// interface; the destructor is protected for that reason.
class AParameterReceptor
{
public:
    // A new value of a followed parameter: normalised 0..1, or for a cable
    // input the connected output number (negative when unplugged).
    virtual void setParameter(int index, float value) = 0;
    // An integer notification; nothing in this product sends one.
    virtual void setIntParameter(int index, int value)
    {
        (void)index;
        (void)value;
    }
    // A highlight notification for a followed parameter; only the value
    // travels, the receptor knows which parameter it follows.
    virtual void setHighlight(float value) = 0;

protected:
    ~AParameterReceptor() = default;
};
