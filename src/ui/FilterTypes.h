#pragma once
#include "IndexParametres.h"

// The four types of filters 1 to 3 as the editor shows them: the type
// parameter holds type / 3, and each type hides one of the two modulation
// inputs that share a place on the panel.
class FilterTypes
{
public:
    static constexpr int kNbrTypes = 4;
    static constexpr int kOutside = -1;
    static constexpr int kHidden = -1;
    // Connection parameters of filter 0's modulation inputs; each further
    // filter adds kFilterStride.
    static constexpr int kResonanceModulation = IndexFiltre::kEntreeRm(1);
    static constexpr int kFrequencyModulation1 = IndexFiltre::kEntreeFm(1, 1);
    static constexpr int kFrequencyModulation2 = IndexFiltre::kEntreeFm(1, 2);
    static constexpr int kFilterStride = IndexFiltre::kEntreeRm(2) - IndexFiltre::kEntreeRm(1);

    struct Place
    {
        int x;
        int y;
    };
    // An image the filter panel draws a control with, and one frame's size.
    struct Look
    {
        int bitmap;
        int width;
        int height;
    };
    static constexpr Look kCutoffLook{6050, 54, 52};
    static constexpr Look kResonanceLook{6004, 44, 45};
    static constexpr Look kSevenWayLook{6052, 46, 44};
    static constexpr Look kTwoWayLook{6053, 46, 44};
    static constexpr Look kGainLook{6005, 27, 24};
    static constexpr Look kJackLook{9000, 19, 19};
    static constexpr Look kModulationLook{9002, 20, 20};
    static constexpr Look kSelectLook{4020, 18, 11};

    // What each type shows; a knob at x kHidden is not shown.
    struct TypeFace
    {
        int background;
        bool resonanceInput; // the shared place holds "Res. modulation", else "Freq. modulation 1"
        Place cutoff;
        Place resonance;
        bool resonanceLikeCutoff; // the resonance knob takes the cutoff's look, else its own
        Place typeKnob;
        bool sevenWay; // the type knob's look: seven ways, else two
        Place gain;
        bool namesResonance;
        int secondModulationX;
    };
    static constexpr TypeFace kFaces[kNbrTypes] = {
        {2503, true, {59, 97}, {2, 97}, true, {36, 41}, true, {47, 158}, true, 54},
        {2500, false, {30, 43}, {70, 103}, false, {kHidden, 0}, true, {kHidden, 0}, true, 49},
        {2501, false, {29, 43}, {kHidden, 0}, false, {kHidden, 0}, true, {kHidden, 0}, true, 49},
        {2502, true, {59, 97}, {2, 97}, true, {36, 41}, false, {kHidden, 0}, false, 54},
    };
    // The key-follow and sequencer selects.
    static constexpr Place kSelectPlaces[2] = {{76, 226}, {95, 226}};

    // The type a stored value shows: value x 3 + 0.5 truncated; kOutside for
    // NaN or a value whose type is not 0..3.
    static int TypeOfValue(float value);
    // The type a click on the type strip moves to (kOutside moves to 0).
    static int NextType(int type);
    // The connection parameter of the input a type hides, for filter 0..2:
    // the frequency modulation 1 for types 0 and 3, the resonance
    // modulation for types 1 and 2.
    static int HiddenInput(int filter, int type);
};
