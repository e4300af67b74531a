#pragma once

// The look of a family of controls, shared by every control of that family
// and held by value in the style tables. Its fields come with the controls
// that draw it.
struct ASliderStyle
{
};
