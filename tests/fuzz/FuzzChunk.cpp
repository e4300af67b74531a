// The host chunk: whatever a saved project hands setChunk, in either byte
// order and of any length, must restore a patch that plays (one block with a
// note, every sample finite) and that the host gets back as a chunk which
// restores to itself.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzParts.h"
#include "KorvanerZelk.h"
#include "ParamProgramme.h"
#include "TempDataRoot.h"

namespace
{
constexpr int kFrames = 64;
constexpr int kOffsetCanal = 3384;    // the MIDI channel's word
constexpr int kFinValeurs = 3272;     // end of the value words
constexpr uint8_t kMarqueInverse = 1; // first byte: reverse the words before restoring

struct Banc
{
    TempDataRoot racine;
    CKorvaner k;
    std::vector<float> gauche = std::vector<float>(kFrames), droite = std::vector<float>(kFrames);

    Banc()
    {
        k.setSampleRate(44100.0f);
        k.setBlockSize(kFrames);
        k.resume();
    }
};

Banc& LeBanc()
{
    static Banc banc;
    return banc;
}

std::vector<uint8_t> Chunk(CKorvaner& k)
{
    void* donnees = nullptr;
    const VstInt32 taille = k.getChunk(&donnees, false);
    FuzzParts::Check(taille == kTailleParamProgramme && donnees != nullptr, "the chunk has the record's size");
    const auto* o = static_cast<const uint8_t*>(donnees);
    return std::vector<uint8_t>(o, o + taille);
}

// The other machine's byte order: every whole value word and the channel.
void Inverse(std::vector<uint8_t>& c)
{
    auto mot = [&c](std::size_t offset) {
        if (offset + 4 <= c.size())
        {
            std::swap(c[offset], c[offset + 3]);
            std::swap(c[offset + 1], c[offset + 2]);
        }
    };
    for (std::size_t offset = 0; offset < std::size_t(kFinValeurs); offset += 4)
        mot(offset);
    mot(kOffsetCanal);
}

void Joue(Banc& banc)
{
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof note;
    note.midiData[0] = char(0x90);
    note.midiData[1] = 60;
    note.midiData[2] = 100;
    // The list holds its pointers after its header, as a host lays it out.
    std::vector<char> liste(sizeof(VstEvents) + sizeof(VstEvent*));
    auto* evenements = reinterpret_cast<VstEvents*>(liste.data());
    evenements->numEvents = 1;
    evenements->events[0] = reinterpret_cast<VstEvent*>(&note);
    banc.k.processEvents(evenements);
    float* sorties[2] = {banc.gauche.data(), banc.droite.data()};
    banc.k.processReplacing(nullptr, sorties, kFrames);
    for (int i = 0; i < kFrames; ++i)
        FuzzParts::Check(std::isfinite(banc.gauche[i]) && std::isfinite(banc.droite[i]), "the block is finite");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Banc& banc = LeBanc();
    std::vector<uint8_t> chunk(data + 1, data + size);
    if ((data[0] & kMarqueInverse) != 0)
        Inverse(chunk);
    banc.k.setChunk(chunk.empty() ? nullptr : chunk.data(), VstInt32(chunk.size()), false);
    Joue(banc);
    std::vector<uint8_t> rendu = Chunk(banc.k);
    banc.k.setChunk(rendu.data(), VstInt32(rendu.size()), false);
    FuzzParts::Check(Chunk(banc.k) == rendu, "a chunk the plug-in gave restores to itself");
    return 0;
}
