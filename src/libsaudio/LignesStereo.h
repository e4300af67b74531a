#pragma once
#include "CGestionFifo.h"

// The left and right delay lines of a bus effect, which Init only sizes:
// they are reserved and committed together when the effect first needs them,
// and the effect writes them only once both are (Engagee).
class LignesStereo
{
public:
    // A system call: never on the audio thread.
    void Engage()
    {
        ligneG_.Engage();
        ligneD_.Engage();
    }
    bool Engagee() const { return ligneG_.Engagee() && ligneD_.Engagee(); }
    const CGestionFifo& LigneGauche() const { return ligneG_; }
    const CGestionFifo& LigneDroite() const { return ligneD_; }

protected:
    CGestionFifo ligneG_, ligneD_;
};
