#pragma once
// Stand-ins for a source module's output in module tests: one BufferAudio
// with its own storage (guard history in front of the block), which a test
// plugs into a module input and refills block by block.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "BufferAudio.h"
#include "Voie.h"

struct SourceBloc
{
    explicit SourceBloc(long type = kFluxFlottant, long garde = kNbrEchGardeDefaut, long bloc = kNbrEchSynthese)
    {
        buffer.typeFlux = type;
        buffer.nbrEchGarde = garde;
        buffer.nbrEchSynthese = bloc;
        if (type == kFluxFlottant)
        {
            echantillons.assign(garde + bloc, 0.0f);
            buffer.adrEch = echantillons.data() + garde;
        }
        else
        {
            mots.assign(garde + bloc, 0);
            buffer.adrFlux = mots.data() + garde;
        }
    }
    SourceBloc(const SourceBloc&) = delete;
    SourceBloc& operator=(const SourceBloc&) = delete;

    float* Bloc() { return buffer.adrEch; }
    void Constante(float x) { std::fill(buffer.adrEch, buffer.adrEch + buffer.nbrEchSynthese, x); }
    // Copies block number `bloc` of a longer signal (zeros past its end).
    void Copie(const std::vector<float>& signal, long bloc)
    {
        for (long i = 0; i < buffer.nbrEchSynthese; ++i)
        {
            const size_t j = static_cast<size_t>(bloc * buffer.nbrEchSynthese + i);
            buffer.adrEch[i] = j < signal.size() ? signal[j] : 0.0f;
        }
    }
    // Trigger record: gate (word 0) and retrigger mark (word 2).
    void Gate(int64_t gate, int64_t retrigg = 0)
    {
        buffer.adrFlux[kMotGate] = gate;
        buffer.adrFlux[kMotRetrigg] = retrigg;
    }

    BufferAudio buffer;
    std::vector<float> echantillons;
    std::vector<int64_t> mots;
};

// A source module's whole output port: one buffer per voice slot, all of one
// type and with the same block-rate and shared-source flags.
struct SourcePort
{
    explicit SourcePort(long type, long lente, long sourceCommune)
    {
        for (auto& s : slots)
        {
            s = std::make_unique<SourceBloc>(type);
            s->buffer.lente = lente;
            s->buffer.sourceCommune = sourceCommune;
        }
    }

    SourceBloc& operator[](long voie) { return *slots[voie]; }
    BufferAudio* Buffer(long voie) { return &slots[voie]->buffer; }

    std::unique_ptr<SourceBloc> slots[kNbrVoiesMax];
};

// Appends the current block of a float output to a recording.
inline void Enregistre(const BufferAudio* sortie, std::vector<float>& vers)
{
    vers.insert(vers.end(), sortie->adrEch, sortie->adrEch + sortie->nbrEchSynthese);
}
