#pragma once
// The looks the editor shares between its pages and the rack modules, by
// style number: the editor builds its styles from them, and the image
// generator reads the same sizes to print each control's label beside it.
namespace stylesPartages
{
// The knob looks, in index order: strip, frame size, frames and what
// differs from a plain circular knob.
struct KnobLook
{
    int bitmap;
    int width;
    int height;
    int frames;
    bool stepped;
    float startAngle; // 0: the style's default
    float endAngle;
    bool linearOnly;
    bool stepOnClick;
};
constexpr KnobLook kKnobLooks[] = {
    {6004, 44, 45, 64, false, 0.0f, 0.0f, false, false},
    {6020, 49, 44, 64, false, 0.0f, 0.0f, false, false},
    {6021, 44, 42, 64, false, 0.0f, 0.0f, false, false},
    {6041, 46, 44, 3, true, 2.6179938f, 3.6651914f, false, false}, // 5pi/6 to 7pi/6
    {6040, 44, 42, 64, false, 0.0f, 0.0f, false, false},
    {6005, 27, 24, 64, false, 0.0f, 0.0f, false, false},
    {6100, 95, 95, 64, false, 0.0f, 0.0f, false, false},
    {6101, 62, 50, 5, false, 0.0f, 0.0f, false, false},
    {6102, 46, 44, 2, false, 0.0f, 0.0f, false, true},
    {6103, 18, 11, 5, false, 0.0f, 0.0f, true, true},
};

// The jack looks: signal, modulation input (with its amount ring), trigger,
// sync input.
struct JackLook
{
    int bitmap;
    int size;
    int ringFrames; // 0: no ring
    bool connectedFrame;
};
constexpr JackLook kJackLooks[] = {
    {9000, 19, 0, false},
    {9002, 20, 64, false},
    {9001, 21, 0, true},
    {9003, 21, 2, true},
};

// The two-position switch looks.
struct SwitchLook
{
    int bitmap;
    int width;
    int height;
    bool reversed;
};
constexpr SwitchLook kSwitchLooks[] = {
    {4013, 29, 24, false}, {5000, 18, 17, false}, {4014, 15, 15, true},
    {4015, 15, 15, true},  {4016, 15, 15, true},  {4017, 32, 33, false},
};
} // namespace stylesPartages
