#pragma once
// Where each page stands in the content panel, whose background image they
// all share: the panel places its pages here, and the image generator
// prints the design page's labels on that background at the same offset.
namespace placesPages
{
struct Bounds
{
    int x;
    int y;
    int width;
    int height;
};
constexpr Bounds kSequencerBounds = {14, 9, 1002, 323};
constexpr Bounds kDesignBounds = {3, 332, 1013, 681};
constexpr Bounds kKeyboardBounds = {0, 1013, 1016, 347};
} // namespace placesPages
