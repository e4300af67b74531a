#pragma once
#include <cstddef>

#include "ParamProgramme.h"

// The program record as it comes back from a host: in the byte order of the
// machine that saved it, which may not be this one's. Detection and repair
// of the byte order, and the split of the stored preset path.
class ChunkHote
{
public:
    // Byte offsets of the slots tested, in order: parameters 342, 343, 0, 2,
    // 3, 5, 8, 10, 11 and 13, all normalised values 0..1 in any record.
    static constexpr int kSondes[] = {3264, 3268, 4, 12, 16, 24, 56, 64, 68, 76};
    // Bytes of each name the path split gives, NUL included: the whole
    // path fits in one.
    static constexpr size_t kTailleNom = kTailleCheminPreset;

    // Whether the record reads right only with its words reversed: the
    // first probe of which exactly one reading (as stored, reversed) lies in
    // 0..1 decides; when none decides, the record is taken as stored.
    static bool AInverser(const ParamProgramme& p);
    // Reverses the bytes of every value slot and of the MIDI channel; the
    // path, the name and the control-map id stay as stored.
    static void Inverse(ParamProgramme& p);
    // "bank/sub-bank/preset" split at its first two slashes (further ones
    // belong to the preset name); a missing part gives an empty name. Reads
    // at most the path field, so a path without a terminator is cut there.
    static void DecoupeChemin(const char* chemin, char* fichier, char* banque, char* instrument);
    // The MIDI channel a stored float restores as: its whole part when
    // that is 0..16, otherwise 0 (all channels); NaN gives 0.
    static long Canal(float f);
};
