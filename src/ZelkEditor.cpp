#include "ZelkEditor.h"

void ZelkEditor::setParameter(int, float)
{
    change_ = true;
}

void ZelkEditor::sendNoteOn(int) {}

void ZelkEditor::sendNoteOff(int) {}

void ZelkEditor::programChanged() {}
