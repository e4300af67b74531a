#include "ZelkEditor.h"

#include "GuiInterface.h"
#include "KorvanerZelk.h"
#include "ParamDefaults.h"

void ZelkEditor::setParameter(int index, float value)
{
    change_.store(true, std::memory_order_relaxed);
    // The slot decision and its unplugging are made now, before the rest of
    // a patch being applied reaches its cables.
    if (index >= kIndexPremierRack && index <= kIndexDernierRack)
        racks_.SlotEcho(index, value);
    if (index < kIndexSurbrillance)
        echos_.Ecrire(index, value);
    else
        echos_.EcrireSurbrillance(index - kIndexSurbrillance, value);
}

void ZelkEditor::sendNoteOn(int) {}

void ZelkEditor::sendNoteOff(int) {}

void ZelkEditor::programChanged() {}

void ZelkEditor::MidiChannelChanged(long) {}

bool ZelkEditor::onWheel(float)
{
    return false;
}

void ZelkEditor::idle()
{
    AEffGUIEditor::idle();
    if (auto* k = dynamic_cast<CKorvaner*>(effet_))
        k->IdleFunction();
    if (gui_ != nullptr)
        echos_.Diffuse(*gui_);
}
