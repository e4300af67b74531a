#pragma once
#include "AKnobStyle.h"
#include "Panel2U.h"

// The Bode frequency shifter: frequency, mixture and range, its input and
// three frequency modulations, and the mixed and the two shifted outputs.
class Panel2UBode : public Panel2U
{
public:
    Panel2UBode(InstrumentInterface* instrument, const char* name, ModifiableRack* rack);

protected:
    AKnobStyle* ownKnobStyle(int code) override;

private:
    AKnobStyle mixture_;
};
