#pragma once

namespace VSTGUI
{
// The button word handed to every mouse operation, unchanged down to the
// widgets: buttons, modifier keys and double click as bits.
constexpr long kLButton = 2;
constexpr long kMButton = 4;
constexpr long kRButton = 8;
constexpr long kShift = 16;
constexpr long kControl = 32;
constexpr long kAlt = 64;
constexpr long kApple = 128;
constexpr long kDoubleClick = 1024;
// A wheel notch is a distance of 1.0.
constexpr float kWheelNotch = 1.0f;

// What a mouse operation answers.
constexpr long kMouseHandled = 1;
constexpr long kMouseNotHandled = 2;
// A press taken, no move or release wanted after it.
constexpr long kMouseHandledNoFollow = 3;
} // namespace VSTGUI
