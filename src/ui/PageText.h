#pragma once
#include "CColor.h"

// The pages' selectors and read-outs print their values in one size and one
// yellow, whichever page they stand on.
constexpr int kSelectFontSize = 10;
constexpr VSTGUI::CColor kTextColour{255, 224, 0, 255};
