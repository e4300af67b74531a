#pragma once

namespace VSTGUI
{
class CControl;

// Told when a control's value changes through the user.
class CControlListener
{
public:
    virtual void valueChanged(CControl* control) = 0;

protected:
    ~CControlListener() = default;
};
} // namespace VSTGUI
