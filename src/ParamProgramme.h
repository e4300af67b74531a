#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The program record of one plug-in instance. Byte for byte it is also the
// chunk the host stores, so its layout is an external format: every offset is
// pinned below and a change that moves one fails to compile.
constexpr int kNbrSlots = 818;              // value slots: 799 parameters, 18 spares and the record mark
constexpr int kTailleCheminPreset = 64;     // bank/sub-bank/preset, NUL-terminated
constexpr int kTailleNomProgramme = 48;     // NUL-terminated
constexpr int kTailleParamProgramme = 3392; // bytes of the record and of the host chunk

struct ParamProgramme
{
    float valeurs[kNbrSlots];                // slot s at byte 4s; normalised 0..1, jack numbers 0..158 or -1, rack slots 0..7
    char cheminPreset[kTailleCheminPreset];  // "bank/sub-bank/preset", at most 63 characters and a NUL
    char nomProgramme[kTailleNomProgramme];  // program name, NUL-terminated ("defaut" after the default patch)
    float canalMidi;                         // MIDI receive channel: 0 = omni, 1..16
    int32_t idControlMap;                    // MIDI control map that goes with the patch, 0 after the default patch
};

static_assert(std::is_standard_layout<ParamProgramme>::value && std::is_trivially_copyable<ParamProgramme>::value,
              "the record is copied to and from the host as raw bytes");
static_assert(sizeof(float) == 4 && sizeof(ParamProgramme) == kTailleParamProgramme, "chunk size");
static_assert(offsetof(ParamProgramme, valeurs) == 0, "slot 0 starts the chunk");
static_assert(offsetof(ParamProgramme, cheminPreset) == 3272, "preset path offset");
static_assert(offsetof(ParamProgramme, nomProgramme) == 3336, "program name offset");
static_assert(offsetof(ParamProgramme, canalMidi) == 3384, "MIDI channel offset");
static_assert(offsetof(ParamProgramme, idControlMap) == 3388, "control-map id offset");
