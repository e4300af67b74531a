#include "VeilleInfobulles.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The tooltip window's timer is a private base of it; a C-style cast is the
// one conversion the language allows to an inaccessible base.
juce::Timer& MinuterieDe(juce::TooltipWindow& fenetre)
{
    return *(juce::Timer*)&fenetre; // NOLINT: the base is private
}
} // namespace

VeilleInfobulles::VeilleInfobulles(juce::TooltipWindow& fenetre) : fenetre_(fenetre)
{
    Eveille(false);
    startTimer(kPeriodeVeilleMs);
}

VeilleInfobulles::~VeilleInfobulles()
{
    stopTimer();
}

void VeilleInfobulles::Verifie()
{
    // Dialogs (alert boxes, JUCE's file browser) are top-level windows; the
    // editor's window and the tooltip window are not.
    Eveille(juce::TopLevelWindow::getNumTopLevelWindows() > 0);
}

void VeilleInfobulles::Eveille(bool oui)
{
    if (oui == eveillee_)
        return;
    eveillee_ = oui;
    juce::Desktop& bureau = juce::Desktop::getInstance();
    // A touch screen never hovers: JUCE then starts neither.
    if (!bureau.getMainMouseSource().canHover())
        return;
    if (oui)
    {
        bureau.addGlobalMouseListener(&fenetre_);
        MinuterieDe(fenetre_).startTimer(kPeriodeInfobulleMs);
    }
    else
    {
        fenetre_.hideTip();
        bureau.removeGlobalMouseListener(&fenetre_);
        MinuterieDe(fenetre_).stopTimer();
    }
}
