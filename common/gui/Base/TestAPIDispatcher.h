#pragma once
#include <cstdint>

#include "ITestAPI.h"

// Turns the test requests that arrive as vendor-specific host calls into
// ITestAPI calls, and carries the preset-id formulas. A preset id is
// (bank + 1) * 1000000 + (sub-bank + 1) * 1000 + (preset + 1) with 0-based
// indices: 1001001 is the first preset of the first sub-bank of the first
// bank.
class TestAPIDispatcher : public ITestAPI
{
public:
    // Test operations, as the request's `opt` names them.
    static constexpr int kOpLitParametre = 10;
    static constexpr int kOpEcritParametre = 11;
    static constexpr int kOpPresetSuivant = 12;
    static constexpr int kOpChargePreset = 13;
    static constexpr int kOpNomPreset = 14;
    static constexpr int kOpFonction = 15;
    // Characters of a preset name copied into the peer's buffer; a name of
    // this length or longer arrives without a NUL, as the peer expects.
    static constexpr int kLongueurNomPreset = 32;
    static constexpr int kPremierId = 1001001;
    static constexpr int kFinIds = -1;

    bool isTestAPISupported() override { return true; }

    // The request `opt` (already known finite and whole) with the request's
    // value and buffer; 0 for an operation it does not know.
    intptr_t vendorSpecificTestAPI(int op, intptr_t value, void* ptr);

    // -1 when an index lies outside what an id can hold (0..998 below the
    // bank, a bank that overflows the id).
    static int encodeID(long bank, long subBank, long preset);
    // False for an id below the first one: it names no preset.
    static bool decodeID(int id, long* bank, long* subBank, long* preset);

    // The walk of getNextPresetID over any tree that answers GetNbrFichiers
    // (real banks plus the "All" entry, which is not walked), GetNbrBanque
    // and GetNbrInstrument: the next preset of the sub-bank, else the first
    // of the next sub-bank (even an empty one), else the first of the next
    // bank, else -1. A negative id starts the walk.
    template <class Arbre>
    static int NextPresetID(const Arbre& arbre, int id)
    {
        if (id < 0)
            return kPremierId;
        const int64_t b = id / 1000000;
        const int64_t s = id / 1000 - b * 1000;
        const int64_t p = id % 1000;
        int64_t suivant = kFinIds;
        if (p < arbre.GetNbrInstrument(static_cast<long>(b - 1), static_cast<long>(s - 1)))
            suivant = int64_t{id} + 1;
        else if (s < arbre.GetNbrBanque(static_cast<long>(b - 1)))
            suivant = (int64_t{id} / 1000) * 1000 + 1001;
        else if (b < arbre.GetNbrFichiers() - 1)
            suivant = b * 1000000 + kPremierId;
        // Only a tree of more than two thousand banks could overflow.
        return suivant > INT32_MAX ? kFinIds : static_cast<int>(suivant);
    }
};
