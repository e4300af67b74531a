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

// Puts a control at a row's place (anything with x and y) and hands it back,
// so a page makes and places a control in one expression.
template <typename T, typename At>
T* Placed(T* control, const At& at)
{
    control->setLocation(at.x, at.y);
    return control;
}
} // namespace PageRows

// What the image generator needs of a placed control to print its label
// beside it: where it stands in page pixels and what it says.
namespace PageRows
{
struct Size
{
    int width;
    int height;
};

constexpr int kNoParameter = -1;

struct Zone
{
    int x;
    int y;
    Size size;
    int index;        // the parameter whose name is the label; kNoParameter: none
    const char* name; // the label instead of the parameter's name; null: none
};
} // namespace PageRows
