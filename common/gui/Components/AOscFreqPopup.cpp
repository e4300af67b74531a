/*
 * A popup of three lines for a tune knob: the name, the coarse value and the fine value. The
 * values are read from the instrument at each paint, so the popup shows current values without
 * being told of changes.
 */
#include "AOscFreqPopup.h"

#include "InstrumentInterface.h"
#include "PopupLook.h"

AOscFreqPopup::AOscFreqPopup(const char* name, InstrumentInterface* instrument, int coarse, int fine)
    : name_(name), instrument_(instrument), coarse_(coarse), fine_(fine)
{
    setBounds(0, 0, kLargeur, kHauteur);
}

void AOscFreqPopup::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    using popups::copie;
    popups::dessineFond(ctx, x, y, width_, height_);
    // Both values come from ParamToValue and pass through popups::copie at paint time.
    const std::string grossier = copie(instrument_->ParamToValue(coarse_));
    const std::string fin = copie(instrument_->ParamToValue(fine_));
    popups::dessineLigne(ctx, copie(name_), x, width_, y + 2, y + 15, true);
    popups::dessineLigne(ctx, "Coarse tune: " + grossier, x, width_, y + 15, y + 28);
    popups::dessineLigne(ctx, "Fine tune: " + fin + " (shift + click)", x, width_, y + 28, y + 41);
}
