#pragma once
#include "AWindow.h"

class InstrumentInterface;

// The name of an oscillator's tune knob with its coarse and fine values.
class AOscFreqPopup : public AWindow
{
public:
    static constexpr int kLargeur = 256;
    static constexpr int kHauteur = 43;

    // `name` is the knob's own buffer, read at every paint, not copied.
    AOscFreqPopup(const char* name, InstrumentInterface* instrument, int coarse, int fine);

    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;

private:
    const char* name_;
    InstrumentInterface* instrument_;
    int coarse_;
    int fine_;
};
