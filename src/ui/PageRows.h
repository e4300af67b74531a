#pragma once

// Rows of a page's control inventory, as data: one control at a place, or
// a family laid out with a fixed step of index and position.
namespace PageRows
{
struct Place
{
    int index;
    int x;
    int y;
};

struct Stride
{
    int index;
    int indexStep;
    int x;
    int xStep;
    int y;
    int yStep;
    int count;
};

// Calls f(Place, member number) for each member of the family.
template <typename F>
void Each(const Stride& s, F f)
{
    for (int k = 0; k < s.count; ++k)
        f(Place{s.index + k * s.indexStep, s.x + k * s.xStep, s.y + k * s.yStep}, k);
}
} // namespace PageRows
