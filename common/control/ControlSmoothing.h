#pragma once
#include <cmath>

// The glide of a MIDI-driven parameter toward its controller's value, one
// step per engine block: fast while far from the target, slow once near, so
// that a jump is caught quickly and settles without a step at its end.
struct ControlSmoothing
{
    // Distance above which the fast coefficient applies (exactly this far
    // takes the slow one).
    static constexpr float kSmoothingCoeffThreshold = 0.05f;
    // 1 - e^(-1/44.1) and 1 - e^(-1/352.8): time constants of 44.1 and
    // 8 x 44.1 steps. Fixed values, whatever the host's sample rate.
    static constexpr float sSmoothingCoeffFast = 0.022420576f;
    static constexpr float sSmoothingCoeffSlow = 0.0028304539f;

    static float process(float target, float current)
    {
        const float d = target - current;
        const float coefficient = std::fabs(d) > kSmoothingCoeffThreshold ? sSmoothingCoeffFast : sSmoothingCoeffSlow;
        return current + d * coefficient;
    }
};
