// Every plug-in instance these tests build joins the preset library of its
// data root: each run of the program gets an empty root of its own, so that
// test processes running side by side never share a library.
#include "TempDataRoot.h"

namespace
{
const TempDataRoot sRacine;
} // namespace
