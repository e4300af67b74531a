#pragma once

// Where the toolbar's cable tension (0..1) goes: the editor's GUI interface,
// which knows the cable panel.
class CableTensionControl
{
public:
    virtual void setCableTension(double value) = 0;
    virtual double getCableTension() = 0;

protected:
    ~CableTensionControl() = default;
};
