/*
 * A popup window that paints a control's parameter name and value. When a secondary parameter is
 * set, it adds a third line with that parameter's name, value and a shift-click hint. The height
 * is chosen in the constructor from whether secondary is non-negative. Each paint reads the texts
 * from the instrument again, so valueChanged only needs to repaint.
 */
#include "AControlPopup.h"

#include "AChoice.h"
#include "InstrumentInterface.h"
#include "PopupLook.h"

namespace
{
// Line boundaries: line n spans kLignes[n] to kLignes[n + 1] from the top of the window.
constexpr int kLignes[] = {2, 15, 28, 41};
}

AControlPopup::AControlPopup(InstrumentInterface* instrument, long parameter, long secondary, AChoice* first,
                             AChoice* second)
    : instrument_(instrument), parameter_(parameter), secondary_(secondary), first_(first), second_(second)
{
    setBounds(0, 0, kLargeur, secondary >= 0 ? kHauteurTroisLignes : kHauteurDeuxLignes);
}

void AControlPopup::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    using popups::copie;
    popups::dessineFond(ctx, x, y, width_, height_);
    // Each text is copied before the next call: the instrument answers in
    // one buffer that the next call overwrites.
    std::string ligne1;
    std::string ligne2;
    std::string ligne3;
    if (secondary_ != -1)
    {
        ligne1 = copie(instrument_->ParamName(parameter_));
        ligne2 = copie(instrument_->ParamToValue(parameter_));
        const std::string nom = copie(instrument_->ParamName(secondary_));
        const std::string valeur = copie(instrument_->ParamToValue(secondary_));
        ligne3 = nom + " : " + valeur + " (shift + click)";
    }
    else
    {
        // When both choices are given, the first line shows their texts joined by an arrow instead
        // of the parameter's name.
        if (first_ != nullptr && second_ != nullptr)
            ligne1 = first_->getStringValue() + " -> " + second_->getStringValue();
        else
            ligne1 = copie(instrument_->ParamName(parameter_));
        ligne2 = copie(instrument_->ParamToValue(parameter_));
    }
    popups::dessineLigne(ctx, ligne1, x, width_, y + kLignes[0], y + kLignes[1], true);
    popups::dessineLigne(ctx, ligne2, x, width_, y + kLignes[1], y + kLignes[2]);
    if (secondary_ != -1)
        popups::dessineLigne(ctx, ligne3, x, width_, y + kLignes[2], y + kLignes[3]);
}
