#include "ZelkEditor.h"

#include "KorvanerZelk.h"

void ZelkEditor::setParameter(int, float)
{
    change_.store(true, std::memory_order_relaxed);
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
    if (auto* k = dynamic_cast<CKorvaner*>(effet_))
        k->IdleFunction();
}
