/*
 * Reads 32-bit words through memcpy, views them as floats, tests them against 0..1 and reverses
 * their bytes. AInverser uses these to test each probe slot.
 */
#include "ChunkHote.h"

#include <cstdint>
#include <cstring>

#include "ConversionEntiere.h"

namespace
{
constexpr long kCanalMax = 16;

// memcpy reads the word at any alignment without aliasing the record.
uint32_t Mot(const void* octets)
{
    uint32_t m = 0;
    std::memcpy(&m, octets, sizeof m);
    return m;
}

float Flottant(uint32_t m)
{
    float f = 0.0f;
    std::memcpy(&f, &m, sizeof f);
    return f;
}

// NaN fails both comparisons and so lies outside.
bool DansUnite(float f)
{
    return f >= 0.0f && f <= 1.0f;
}

void InverseMot(void* octets)
{
    const uint32_t m = __builtin_bswap32(Mot(octets));
    std::memcpy(octets, &m, sizeof m);
}
} // namespace

bool ChunkHote::AInverser(const ParamProgramme& p)
{
    const auto* octets = reinterpret_cast<const unsigned char*>(&p);
    for (int offset : kSondes)
    {
        const uint32_t m = Mot(octets + offset);
        const bool tel = DansUnite(Flottant(m));
        const bool inverse = DansUnite(Flottant(__builtin_bswap32(m)));
        // A probe where both readings lie in 0..1, such as 0.0, which reads the same either way,
        // or neither does, decides nothing, and the next probe is tried.
        if (tel != inverse)
            return inverse;
    }
    return false;
}

void ChunkHote::Inverse(ParamProgramme& p)
{
    for (float& v : p.valeurs)
        InverseMot(&v);
    InverseMot(&p.canalMidi);
}

void ChunkHote::DecoupeChemin(const char* chemin, char* fichier, char* banque, char* instrument)
{
    char* noms[] = {fichier, banque, instrument};
    size_t i = 0;
    for (int n = 0; n < 3; ++n)
    {
        size_t j = 0;
        // Only the third part may hold slashes.
        while (i < kTailleCheminPreset && chemin[i] != 0 && (n == 2 || chemin[i] != '/'))
            noms[n][j++] = chemin[i++];
        noms[n][j] = 0;
        if (i < kTailleCheminPreset && chemin[i] == '/')
            ++i;
    }
}

long ChunkHote::Canal(float f)
{
    // Example: 3.7 gives 3, while 17 and -1 give 0.
    const int64_t c = TronqueSature64(f);
    return (c < 0 || c > kCanalMax) ? 0 : static_cast<long>(c);
}
