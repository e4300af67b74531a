/*
 * Passes each click to the listener, if any, and always claims it.
 */
#include "AHitZone.h"

#include "AHitZoneListener.h"

bool AHitZone::mousePressed(int, int, int)
{
    if (listener_ != nullptr)
        listener_->ClicInZone(id_);
    return true;
}
