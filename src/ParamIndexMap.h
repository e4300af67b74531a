#pragma once
#include "ParamProgramme.h"

// Where each parameter index keeps its value in the program record.
constexpr int kNbrParametres = 799;     // indices 0..798 each own one slot
constexpr int kNbrParametresHote = 344; // indices 0..343 are offered to the host
constexpr int kSlotMarque = 0;          // record mark: no index, 2.0 after the default patch
constexpr int kNbrSlotsLibres = kNbrSlots - kNbrParametres; // the mark and 18 spare slots

// Slot of a parameter index; -1 for any index outside 0..798 (negatives included).
int SlotParametre(int index);
// Parameter index kept in a slot; -1 for the mark, a spare slot or a slot outside 0..817.
int IndexDuSlot(int slot);
