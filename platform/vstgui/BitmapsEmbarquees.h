#pragma once
#include <cstddef>

namespace VSTGUI
{
// One image the plug-in carries: its resource name ("bmp%05d") and its PNG
// data. The table is generated at build time by tools/bitmapgen.
struct BitmapEmbarquee
{
    const char* nom;
    const unsigned char* png;
    std::size_t taille;
};

extern const BitmapEmbarquee kBitmapsEmbarquees[];
extern const int kNbrBitmapsEmbarquees;
} // namespace VSTGUI
