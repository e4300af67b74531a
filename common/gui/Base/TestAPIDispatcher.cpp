#include "TestAPIDispatcher.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
constexpr long kParNiveau = 1000;
constexpr long kParFichier = 1000000;
constexpr long kMaxSousIndice = kParNiveau - 2; // index 999 would carry into the level above

// A float carried in the low 32 bits of the request's value.
float FloatDeMotif(intptr_t value)
{
    const auto motif = static_cast<uint32_t>(static_cast<uintptr_t>(value));
    float f = 0.0f;
    std::memcpy(&f, &motif, sizeof f);
    return f;
}

uint32_t MotifDeFloat(float f)
{
    uint32_t motif = 0;
    std::memcpy(&motif, &f, sizeof motif);
    return motif;
}

// An id from the request's value. A value below every int is negative like
// -1 (the walk starts); one above every int is held at the largest, which
// names no preset (the walk ends, a load or a name finds nothing).
int IdDeValeur(intptr_t value)
{
    if (value < INT32_MIN)
        return -1;
    return value > INT32_MAX ? INT32_MAX : static_cast<int>(value);
}

int32_t Tronque(float f)
{
    if (!(f > -2147483649.0f && f < 2147483648.0f))
        return 0;
    return static_cast<int32_t>(f);
}
} // namespace

intptr_t TestAPIDispatcher::vendorSpecificTestAPI(int op, intptr_t value, void* ptr)
{
    const char* texte = static_cast<const char*>(ptr);
    switch (op)
    {
    case kOpLitParametre:
        // Sign-extended: the peer reads the low 32 bits.
        return static_cast<int32_t>(MotifDeFloat(getTestParameter(texte)));
    case kOpEcritParametre: {
        const float f = FloatDeMotif(value);
        setTestParameter(texte, f);
        return Tronque(f);
    }
    case kOpPresetSuivant: return getNextPresetID(IdDeValeur(value));
    case kOpChargePreset: loadPreset(IdDeValeur(value)); return 0;
    case kOpNomPreset:
        if (ptr)
        {
            const std::string nom = getPresetName(IdDeValeur(value));
            // No terminator for a name of 32 characters or more: the peer's
            // buffer holds exactly 32.
            std::memcpy(ptr, nom.c_str(), std::min<size_t>(nom.size() + 1, kLongueurNomPreset));
        }
        return 0;
    case kOpFonction: return static_cast<intptr_t>(MotifDeFloat(invokeFunction(texte, FloatDeMotif(value))));
    default: return 0;
    }
}

int TestAPIDispatcher::encodeID(long bank, long subBank, long preset)
{
    if (bank < 0 || subBank < 0 || preset < 0 || subBank > kMaxSousIndice || preset > kMaxSousIndice)
        return kFinIds;
    const int64_t id = (int64_t{bank} + 1) * kParFichier + (int64_t{subBank} + 1) * kParNiveau + preset + 1;
    return id > INT32_MAX ? kFinIds : static_cast<int>(id);
}

bool TestAPIDispatcher::decodeID(int id, long* bank, long* subBank, long* preset)
{
    // Below the first id the formulas give bank -1: no preset of the library.
    if (id < kPremierId)
        return false;
    *bank = id / kParFichier - 1;
    *subBank = (id / kParNiveau) % kParNiveau - 1;
    *preset = id % kParNiveau - 1;
    return true;
}
