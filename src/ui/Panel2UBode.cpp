/*
 * Builds the Bode shifter's face with one look of its own: a 64-frame bitmap strip of 44 by 45
 * frames.
 */
#include "Panel2UBode.h"

#include "BitmapManager.h"

namespace
{
constexpr int kMixtureBitmap = 6004;
constexpr int kMixtureWidth = 44;
constexpr int kMixtureHeight = 45;
constexpr int kMixtureFrames = 64;
} // namespace

Panel2UBode::Panel2UBode(InstrumentInterface* instrument, const char* name, ModifiableRack* rack)
    : Panel2U(instrument, name, rack),
      mixture_(BitmapManager::getBitmap(kMixtureBitmap), kMixtureWidth, kMixtureHeight, kMixtureFrames, true, nullptr)
{
    buildFace(ModuleFaces::kBodeShifter, 0);
}

AKnobStyle* Panel2UBode::ownKnobStyle(int)
{
    // Every negative code gets this look, so kOwnStyleA and kOwnStyleB rows both draw with it.
    return &mixture_;
}
