#include "Panel1U.h"

const ModulePanel::Geometry Panel1U::kGeometry{
    55, 237, 2505,  // size and background
    1, 9, 53, 9,    // hover frame of the title strip
    11, 49, 17,     // the title strip that opens the menu
    0, 9, 55, 17,   // the title bitmap
};
