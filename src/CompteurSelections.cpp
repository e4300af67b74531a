/*
 * Each Portee bumps the shared atomic count, and only the one that found it at zero may sleep.
 */
#include "CompteurSelections.h"

#include <thread>

CompteurSelections::CompteurSelections()
    : pause_([](std::chrono::milliseconds duree) { std::this_thread::sleep_for(duree); })
{
}

// fetch_add returns the count before the increment, so 0 marks the first selection.
CompteurSelections::Portee::Portee(CompteurSelections& c)
    : c_(c), premiere_(c.compteur_.fetch_add(1, std::memory_order_acq_rel) == 0)
{
}

CompteurSelections::Portee::~Portee()
{
    c_.compteur_.fetch_sub(1, std::memory_order_acq_rel);
}

void CompteurSelections::Portee::PauseSiPremiere()
{
    if (premiere_ && c_.pause_)
        c_.pause_(kPause);
}
