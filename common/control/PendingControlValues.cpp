/*
 * Stores each MIDI controller's latest value and queues its number only once, so repeats overwrite
 * the value without moving it in the order.
 */
#include "PendingControlValues.h"

bool PendingControlValues::keep(Type type, int control, float value)
{
    if (!ControlKeys::IsMidiController(type, control))
        return false;
    values_[control] = value;
    if (!waiting_[control])
    {
        waiting_[control] = true;
        order_[count_++] = uint16_t(control);
    }
    return true;
}
