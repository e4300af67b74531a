#pragma once

// The four types of filters 1 to 3 as the editor shows them: the type
// parameter holds type / 3, and each type hides one of the two modulation
// inputs that share a place on the panel.
class FilterTypes
{
public:
    static constexpr int kNbrTypes = 4;
    static constexpr int kOutside = -1;
    // The panel's background image of each type.
    static constexpr int kBackgrounds[kNbrTypes] = {2503, 2500, 2501, 2502};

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
