// The host chunk: whatever a saved project hands the plug-in's dispatcher,
// in either byte order and of any length, must restore a patch that plays
// (one block with a note, every sample finite) and that the host gets back as
// a chunk which restores to itself.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzJeu.h"
#include "FuzzParts.h"
#include "KorvanerZelk.h"
#include "MoteurRestaurationLue.h"
#include "ParamProgramme.h"
#include "TempDataRoot.h"

namespace
{
constexpr int kOffsetCanal = 3384;    // the MIDI channel's word
constexpr int kFinValeurs = 3272;     // end of the value words
constexpr uint8_t kMarqueInverse = 1; // first byte: reverse the words before restoring

// The plug-in as a host holds it: only its AEffect record is used.
struct Banc
{
    TempDataRoot racine;
    MoteurRestaurationLue* moteur = nullptr; // owned by the plug-in
    std::unique_ptr<CKorvaner> k;
    AEffect* effet = nullptr;

    Banc()
    {
        auto propre = std::make_unique<MoteurRestaurationLue>();
        moteur = propre.get();
        k = std::make_unique<CKorvaner>(std::move(propre));
        effet = k->getAeffect();
        FuzzJeu::Demarre(effet);
    }
};

Banc& LeBanc()
{
    static Banc banc;
    return banc;
}

void Restaure(AEffect* effet, std::vector<uint8_t>& chunk)
{
    effet->dispatcher(effet, effSetChunk, 0, VstIntPtr(chunk.size()), chunk.empty() ? nullptr : chunk.data(), 0.0f);
}

std::vector<uint8_t> Chunk(AEffect* effet)
{
    void* donnees = nullptr;
    const VstIntPtr taille = effet->dispatcher(effet, effGetChunk, 0, 0, &donnees, 0.0f);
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Banc& banc = LeBanc();
    std::vector<uint8_t> chunk(data + 1, data + size);
    if ((data[0] & kMarqueInverse) != 0)
        Inverse(chunk);
    Restaure(banc.effet, chunk);
    FuzzJeu::JoueUnBloc(banc.effet);
    std::vector<uint8_t> rendu = Chunk(banc.effet);
    banc.moteur->GardeAuProchain();
    Restaure(banc.effet, rendu);
    FuzzParts::Check(Chunk(banc.effet) == rendu, "a chunk the plug-in gave restores to itself");
    return 0;
}
