#pragma once
#include "ControlLinearTransform.h"

// One parameter driven by a controller, over its range.
class ControlMapEntry
{
public:
    static constexpr float kDefaultMinValue = 0.0f;
    static constexpr float kDefaultMaxValue = 1.0f;

    explicit ControlMapEntry(int parameter) : parameter_(parameter) {}

    int getParameter() const { return parameter_; }
    float getMin() const { return min_; }
    float getMax() const { return max_; }
    void setMin(float min) { min_ = min; }
    void setMax(float max) { max_ = max; }
    void setRange(float min, float max)
    {
        min_ = min;
        max_ = max;
    }

    float processTargetValue(float value) const { return ControlLinearTransform::process(value, min_, max_); }

private:
    int parameter_;              // parameter index 0..411
    float min_ = kDefaultMinValue; // parameter value at controller value 0
    float max_ = kDefaultMaxValue; // parameter value at controller value 1
};
