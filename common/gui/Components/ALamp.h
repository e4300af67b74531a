#pragma once
#include <cstdint>

#include "AComponent.h"

class InstrumentInterface;
struct ASwitchStyle;

// An LED drawn from a switch filmstrip: set by its owner, or polled from
// one of the instrument's LEDs at every idle. A lit lamp stays lit at
// least 100 ms after its last non-zero state, so short pulses show.
class ALamp : public AComponent
{
public:
    explicit ALamp(ASwitchStyle* style);
    ALamp(ASwitchStyle* style, InstrumentInterface* instrument, int led);

    // 0 off; n > 0 shows frame n.
    void setValue(int state);
    void setStyle(ASwitchStyle* style);
    int getShownState() const { return shown_; }
    ASwitchStyle* getStyle() const { return style_; }

    void idle() override;
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;

private:
    void apply(int state, std::int64_t now);

    ASwitchStyle* style_;
    InstrumentInterface* instrument_ = nullptr;
    int led_ = -1;
    int shown_ = 0;
    bool offPending_ = false;
    std::int64_t earliestOff_ = 0;
};
