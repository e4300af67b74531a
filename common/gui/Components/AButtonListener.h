#pragma once

class AButton;

// Told when a button is pressed and released.
class AButtonListener
{
public:
    virtual void buttonPressed(AButton* button, int buttons) = 0;
    virtual void buttonReleased(AButton* button) = 0;

protected:
    ~AButtonListener() = default;
};
