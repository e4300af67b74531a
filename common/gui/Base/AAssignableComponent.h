#pragma once
#include "AComponent.h"

// A widget bound to a parameter that MIDI controllers may be assigned to.
class AAssignableComponent : public AComponent
{
public:
    explicit AAssignableComponent(bool assignable = true) : assignable_(assignable) {}

    bool isAssignable() const { return assignable_; }
    bool isMouseHandled() const { return mouseHandled_; }
    void setMouseHandled(bool handled) { mouseHandled_ = handled; }

private:
    bool assignable_;
    bool mouseHandled_ = false;
};
