#pragma once
#include "ControlKey.h"

class ControlMapSmoothingState;

// What the audio thread and the editor's idle do with a map: queue and drain
// learn requests, and turn controller values into smoothing targets.
class ControlMapInterface
{
public:
    virtual void requestForAssignment(Type type, int control, int parameter, float value) = 0;
    // False when the map's lock was busy and the value was not applied.
    virtual bool processControl(ControlMapSmoothingState* state, Type type, int control, float value) = 0;
    virtual void handleAssignmentRequest(ControlMapSmoothingState* state) = 0;

protected:
    // Maps are held and destroyed by their concrete type, never through this.
    ~ControlMapInterface() = default;
};
