#pragma once

// Receives the smoothed values of MIDI-driven parameters, on the audio thread.
class ControlMapHandler
{
public:
    virtual void handleControl(int parameter, float value) = 0;

protected:
    ~ControlMapHandler() = default;
};
