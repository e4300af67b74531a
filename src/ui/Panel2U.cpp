#include "Panel2U.h"

const ModulePanel::Geometry Panel2U::kGeometry{
    115, 237, 2504, // size and background
    2, 10, 112, 8,  // hover frame of the title strip
    11, 101, 17,    // the title strip that opens the menu
    2, 10, 113, 17, // the title bitmap
};
