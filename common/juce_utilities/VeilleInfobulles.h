#pragma once
#include <juce_events/juce_events.h>

namespace juce
{
class TooltipWindow;
}

// Keeps JUCE's tooltip window asleep while none of our JUCE dialogs shows.
// Awake, the tooltip window asks the X server where the mouse is about
// eighteen times a second (its own check and the desktop's watch of the
// mouse for it), a round trip each, in every idle second of every host
// session. Only JUCE components carry JUCE tooltips, and in this plug-in
// those live in dialogs (the editor's own tooltips are drawn by the editor),
// so the tooltip window is woken when a dialog opens and put back to sleep
// when the last one closes. The watch is a JUCE timer, so that it runs
// inside a dialog's modal loop too, where the host's idle does not.
class VeilleInfobulles : private juce::Timer
{
public:
    // How often the watch looks for an open dialog: a dialog's tooltips are
    // awake well before the tooltip window's own hover delay has passed.
    static constexpr int kPeriodeVeilleMs = 100;
    // The tooltip window's own mouse check, as JUCE starts it.
    static constexpr int kPeriodeInfobulleMs = 123;

    // Starts asleep; `fenetre` outlives the watch.
    explicit VeilleInfobulles(juce::TooltipWindow& fenetre);
    ~VeilleInfobulles() override;
    VeilleInfobulles(const VeilleInfobulles&) = delete;
    VeilleInfobulles& operator=(const VeilleInfobulles&) = delete;

    bool estEveillee() const { return eveillee_; }
    // Wakes or puts to sleep as the open dialogs ask; also what the timer
    // calls.
    void Verifie();

private:
    void timerCallback() override { Verifie(); }
    void Eveille(bool oui);

    juce::TooltipWindow& fenetre_;
    bool eveillee_ = true;
};
