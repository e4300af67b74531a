#pragma once

// Arguments that the pages and module panels give every control they build.
namespace ControlArguments
{
// A control that follows no second parameter.
constexpr int kNoSecondary = -1;
// Controls the user may bind to a MIDI controller.
constexpr bool kLearnable = true;
// Frames in a continuous knob's image strip.
constexpr int kKnobFrames = 64;
} // namespace ControlArguments
