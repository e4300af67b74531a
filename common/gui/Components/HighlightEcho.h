#pragma once
#include <atomic>

#include "ComponentConstants.h"

class AComponent;

// The highlight index a bound control shows, written by echoes from any
// thread. Removing an outline repaints the whole panel: the echo only asks
// for it, and the GUI thread's update does it.
class HighlightEcho
{
public:
    // Stores the index; true when it changed (the control then repaints).
    bool set(float value);
    int get() const { return index_.load(std::memory_order_acquire); }
    // On the GUI thread: repaints the control's panel when an echo asked.
    void honour(AComponent& control);

private:
    std::atomic<int> index_{composants::kSansSurbrillance};
    std::atomic<bool> repaintParent_{false};
};
