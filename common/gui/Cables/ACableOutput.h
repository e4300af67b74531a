#pragma once
#include "ACable.h"
#include "AParameterReceptor.h"

// An output jack: one output of the patch, numbered. Its flavor gives the
// colour of the cables leaving it (1 oscillator, 2 filter, 3 envelope,
// 4 amplifier, 5 other). It follows no parameter.
class ACableOutput : public ACable, public AParameterReceptor
{
public:
    static constexpr int kDefaultFlavor = 5;

    ACableOutput(ACableConnectorStyle* style, InstrumentInterface* instrument, int output, const std::string& name,
                 int kindFlags);

    void setParameter(int index, float value) override
    {
        (void)index;
        (void)value;
    }
    void setHighlight(float value) override { (void)value; }
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    bool mousePressed(int x, int y, int buttons) override;

    void setFlavor(int flavor) { flavor_ = flavor; }
    int getFlavor() const { return flavor_; }

private:
    int flavor_ = kDefaultFlavor;
};
