/*
 * Builds the face of follower index. On each idle, sets the face's lamp to 1 when the engine
 * reports a nonzero pulse for that follower, and to 0 otherwise.
 */
#include "Panel1USuiveur.h"

#include "ALamp.h"
#include "ZelkInterface.h"

Panel1USuiveur::Panel1USuiveur(ZelkInterface* instrument, const char* name, ModifiableRack* rack, int index)
    : Panel1U(instrument, name, rack), zelk_(instrument), index_(index)
{
    buildFace(ModuleFaces::kFollower, index);
}

void Panel1USuiveur::idle()
{
    APanel::idle();
    lamp()->setValue(zelk_->getPulseSuiveur(index_) != 0 ? 1 : 0);
}
