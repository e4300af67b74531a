#pragma once
#include "IndexParametres.h"
#include "ParamIndexMap.h"

// The default patch: what every parameter holds before a preset or a chunk
// is laid over it. No cable is plugged in it.
// The bank selector, first of three (bank, sub-bank, preset).
constexpr int kIndexSelecteurBanque = IndexSelecteur::kFichier;
constexpr int kIndexSelecteurSousBanque = IndexSelecteur::kBanque;
// The selectors keep the current position: never defaulted.
constexpr int kIndexSelecteurPreset = IndexSelecteur::kInstrument;
// The rack-slot layout of the editor.
constexpr int kIndexPremierRack = IndexTranche::kTranche2U(1);
constexpr int kIndexDernierRack = IndexTranche::kTranche1U(IndexTranche::kNbrTranches1U);
constexpr float kValeurMarque = 2.0f;       // written into slot 0 to mark a record made here
constexpr float kDebrancheDefaut = -1.0f;   // a cable that is not plugged

// Default value of a parameter index 0..798 (0 for any other index). The
// selectors 696..698 read 0 here but the default patch leaves them alone.
float ValeurDefaut(int index);

// Spare slots the default patch writes although nothing reads them: a record
// made here carries the same bytes in its chunk as every earlier one. Slots
// 572, 582 and 701 are left as they are.
constexpr int kSlotLibreDefaut = 561;
constexpr float kValeurSlotLibreDefaut = 0.2f;
constexpr int kSlotsLibresAZero[] = {685, 686, 687, 688, 689, 690, 691, 692, 693, 694, 698, 699, 700, 776};
