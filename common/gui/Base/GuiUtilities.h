#pragma once
#include <cstdint>

#include "CRect.h"

// Milliseconds of a steady clock, for double clicks, hover delays, idle
// throttles and the cable simulation. Tests may stop the clock at a chosen
// time (a negative time lets it run again); any thread may read it.
std::int64_t getTimeMillis();
void setTimeMillisForTests(std::int64_t ms);

// a becomes the bounding rectangle of a and b; an empty one (right <= left
// or bottom <= top) adds nothing.
void unionRect(VSTGUI::CRect& a, VSTGUI::CRect b);
