#pragma once

namespace VSTGUI
{
// Style bits of the controls, as editors pass them in their constructors.
constexpr long kHorizontal = 1 << 0;
constexpr long kVertical = 1 << 1;
// A slider's minimum at its left (horizontal) edge.
constexpr long kLeft = 1 << 3;
constexpr long kRight = 1 << 4;
// An option menu marks its current entry in the popup.
constexpr long kCheckStyle = 1 << 10;
// An option menu marks every entry whose own check flag is set instead.
constexpr long kMultipleCheckStyle = kCheckStyle | kHorizontal;
// An option menu draws no text, only its image.
constexpr long kNoTextStyle = 1 << 11;
} // namespace VSTGUI
