#pragma once

// The law of a binding's range: a controller value 0..1 becomes a parameter
// value between min and max. min may exceed max, and the law then runs down.
struct ControlLinearTransform
{
    static float process(float value, float min, float max) { return value * (max - min) + min; }
};
