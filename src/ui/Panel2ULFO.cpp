/*
 * Builds the first LFO's face with two knob looks and two switch looks of its own. On each idle,
 * it lights the face's lamp from the engine's status of LFO 0.
 */
#include "Panel2ULFO.h"

#include "ALamp.h"
#include "BitmapManager.h"
#include "ZelkInterface.h"

namespace
{
constexpr int kLfo = 0; // the first of the engine's two LFOs
constexpr int kKnobFrames = 64;
} // namespace

Panel2ULFO::Panel2ULFO(ZelkInterface* instrument, const char* name, ModifiableRack* rack)
    : Panel2U(instrument, name, rack), zelk_(instrument),
      knobA_(BitmapManager::getBitmap(6004), 44, 45, kKnobFrames, true, nullptr),
      knobB_(BitmapManager::getBitmap(6030), 46, 46, kKnobFrames, true, nullptr),
      switch_(BitmapManager::getBitmap(4004), 44, 26, 3, true, nullptr),
      lamp_(BitmapManager::getBitmap(5001), 17, 15, 2, true, nullptr)
{
    buildFace(ModuleFaces::kLfo, 0);
}

AKnobStyle* Panel2ULFO::ownKnobStyle(int code)
{
    // kOwnStyleB picks knobB_; any other negative code, kOwnStyleA included, picks knobA_.
    return code == ModuleFaces::kOwnStyleB ? &knobB_ : &knobA_;
}

ASwitchStyle* Panel2ULFO::ownSwitchStyle(int code)
{
    // The tempo-sync switch takes the first look, the pulse lamp the second.
    return code == ModuleFaces::kOwnStyleB ? &lamp_ : &switch_;
}

void Panel2ULFO::idle()
{
    APanel::idle();
    // Any nonzero status lights the lamp; zero turns it off.
    lamp()->setValue(zelk_->getLfoStatus(kLfo) != 0 ? 1 : 0);
}
