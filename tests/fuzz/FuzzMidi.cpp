// The host's MIDI, whatever it holds, read while preset loads hold the engine
// or not: every sample stays finite, nothing the ring holds is stuck once the
// loads are over, and what it merged or lost never exceeds what it was sent.
// Each input is a run of 4-byte steps: flags, then a MIDI message's 3 bytes.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "FuzzParts.h"
#include "KorvanerZelk.h"
#include "PriseMoteur.h"
#include "TempDataRoot.h"

namespace
{
constexpr int kFrames = 64;
constexpr std::size_t kTaillePas = 4;
constexpr uint8_t kRendApres = 1;   // a block is rendered after this step's message
constexpr uint8_t kMoteurTenu = 2;  // a load holds the engine while the message arrives
// Blocks rendered at most, a millisecond apart, for the loads to end.
constexpr int kBlocsFinMax = 5000;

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

    void Rend()
    {
        float* sorties[2] = {gauche.data(), droite.data()};
        k.processReplacing(nullptr, sorties, kFrames);
        for (int i = 0; i < kFrames; ++i)
            FuzzParts::Check(std::isfinite(gauche[std::size_t(i)]) && std::isfinite(droite[std::size_t(i)]),
                             "every sample is finite");
    }

    void Envoie(const uint8_t* octets)
    {
        VstMidiEvent m{};
        m.type = kVstMidiType;
        m.byteSize = sizeof m;
        for (int o = 0; o < 3; ++o)
            m.midiData[o] = static_cast<char>(octets[o]);
        std::vector<char> liste(sizeof(VstEvents) + sizeof(VstEvent*));
        auto* evenements = reinterpret_cast<VstEvents*>(liste.data());
        evenements->numEvents = 1;
        evenements->events[0] = reinterpret_cast<VstEvent*>(&m);
        k.processEvents(evenements);
    }
};

Banc& LeBanc()
{
    static Banc banc;
    return banc;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Banc& banc = LeBanc();
    const uint64_t avant = banc.k.MidiFusionnes() + banc.k.MidiPerdus();
    std::size_t envoyes = 0;
    for (std::size_t p = 0; p + kTaillePas <= size; p += kTaillePas)
    {
        const uint8_t drapeaux = data[p];
        if (drapeaux & kMoteurTenu)
        {
            CKorvaner::PriseMoteur prise(banc.k);
            banc.Envoie(data + p + 1);
        }
        else
            banc.Envoie(data + p + 1);
        ++envoyes;
        if (drapeaux & kRendApres)
            banc.Rend();
    }
    for (int i = 0; i < kBlocsFinMax && (banc.k.ChargementEnCours() || banc.k.MidiEnAttente()); ++i)
    {
        banc.Rend();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    banc.Rend();
    FuzzParts::Check(!banc.k.MidiEnAttente(), "nothing stays in the ring once the loads are over");
    FuzzParts::Check(banc.k.MidiFusionnes() + banc.k.MidiPerdus() - avant <= envoyes,
                     "no more merged or lost than sent");
    return 0;
}
